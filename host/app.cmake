# The executable `pelvar`: the process entry and the run routine on top of the shell.
if(TARGET pelvar_shell)
  add_executable(pelvar main.cpp run_app.cpp)
  target_link_libraries(pelvar PRIVATE pelvar_shell pelvar_bootstrap)
endif()

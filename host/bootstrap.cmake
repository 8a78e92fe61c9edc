# The schema migrations and the start-up backup of the database.

# The migration SQL files are embedded byte for byte: their SHA-384 digests are recorded in every
# database, so the build must not touch a single line end. Read as hex, written as a char list.
function(pelvar_embed_bytes file variable)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  set(${variable} "${bytes}" PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
endfunction()
pelvar_embed_bytes(${CMAKE_CURRENT_SOURCE_DIR}/migrations/0001_create_initial_finance_schema.sql
                   INITIAL_FINANCE_SCHEMA_BYTES)
pelvar_embed_bytes(${CMAKE_CURRENT_SOURCE_DIR}/migrations/0002_create_order_import_schema.sql
                   ORDER_IMPORT_SCHEMA_BYTES)
configure_file(migrations/migration_texts.cpp.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/migration_texts.cpp @ONLY)

if(NOT TARGET pelvar_services)
  message(STATUS "pelvar_bootstrap skipped: the services are not built yet")
  return()
endif()

add_library(pelvar_bootstrap STATIC
  migrations/schema_migration.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/generated/migration_texts.cpp
  startup_backup.cpp)
target_include_directories(pelvar_bootstrap PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(pelvar_bootstrap PUBLIC pelvar_services pelvar_config PkgConfig::GLIB)

add_executable(pelvar_bootstrap_test migrations/schema_migration_test.cpp startup_backup_test.cpp)
target_link_libraries(pelvar_bootstrap_test PRIVATE pelvar_bootstrap GTest::gtest_main)
gtest_discover_tests(pelvar_bootstrap_test)

// The process entry: hands the main thread to the run routine.
#include <cstring>

#include "run_app.hpp"
#include "shell/automation.hpp"

int main(int argc, char** argv) {
#ifdef PELVAR_TEST_HOOKS
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) pelvar::shell::allow_automation();
  }
#else
  (void)argc;
  (void)argv;
#endif
  return pelvar::run_app();
}

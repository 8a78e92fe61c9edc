// The host's run routine: assembles the application on the shell and hands the main thread to
// the window event loop.
#pragma once

namespace pelvar {

// Returns the process exit code: 0 after the main window has closed, 101 after a failed start-up
// (reported on the standard error stream).
int run_app();

}  // namespace pelvar

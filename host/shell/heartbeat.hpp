// Test builds only: a record of how long the window's main thread goes without turning its event
// loop, so that a benchmark can tell whether a save ever held the window. The declaration exists
// only when the build has the test hooks, so nothing of it can reach a shipped executable.
#pragma once

#ifdef PELVAR_TEST_HOOKS
namespace pelvar::shell {

// With PELVAR_TEST_HEARTBEAT_LOG naming a file, a timer on the main loop asks to run every
// millisecond, and every gap of more than 10 ms between two of its runs is appended to the file
// as one line "END GAP": the monotonic clock (CLOCK_MONOTONIC, microseconds) when the gap ended,
// and the gap's length in microseconds. Call on the main thread; without the variable it does
// nothing.
void start_heartbeat();

}  // namespace pelvar::shell
#endif

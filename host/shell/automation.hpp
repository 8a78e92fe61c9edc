// Test builds only: lets WebKit's WebDriver drive the main window. The declaration exists only
// when the build has the test hooks, so nothing of it can reach a shipped executable.
#pragma once

#ifdef PELVAR_TEST_HOOKS
namespace pelvar::shell {
// Call before App::build: the web context then allows automation and hands the automation
// session the main web view.
void allow_automation();
}  // namespace pelvar::shell
#endif

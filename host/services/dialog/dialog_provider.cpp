/*
 * Picks the dialog provider at run time, reading the environment only in builds that define
 * PELVAR_TEST_HOOKS.
 */
#include "services/dialog/dialog_provider.hpp"

#include <glib.h>

#ifdef PELVAR_TEST_HOOKS
#include "services/dialog/scripted_dialog_provider.hpp"
#endif

namespace pelvar::services {

std::unique_ptr<DialogProvider> make_dialog_provider() {
#ifdef PELVAR_TEST_HOOKS
  // Set but empty still selects the scripted provider, which then cancels every dialog.
  if (const char* script = g_getenv("PELVAR_TEST_DIALOG_ANSWERS")) {
    return std::make_unique<ScriptedDialogProvider>(script);
  }
#endif
  return make_native_dialog_provider();
}

}  // namespace pelvar::services

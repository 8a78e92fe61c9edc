/*
 * Opens addresses through GIO on the main context or, in a test build with a log named in the
 * environment, appends them to that file. A default launch carries its address and callback in a
 * heap block, which the main-context function frees after reporting the outcome.
 */
#include "services/opener/url_launcher.hpp"

#include <fstream>
#include <mutex>

#include <gio/gio.h>

namespace pelvar::services {
namespace {

struct PendingLaunch {
  std::string url;
  std::function<void(Error)> done;
};

gboolean launch_on_main_thread(gpointer data) {
  auto* pending = static_cast<PendingLaunch*>(data);
  GError* error = nullptr;
  Error failure;
  if (!g_app_info_launch_default_for_uri(pending->url.c_str(), nullptr, &error)) {
    // GIO's error belongs to this function, so its message is copied before the error is freed.
    failure = error ? std::string(error->message) : "could not open " + pending->url;
    g_clear_error(&error);
  }
  pending->done(std::move(failure));
  delete pending;
  // One call per launch: a repeat would use the block just deleted.
  return G_SOURCE_REMOVE;
}

class DefaultUrlLauncher final : public UrlLauncher {
 public:
  void launch(std::string url, std::function<void(Error)> done) override {
    // When the caller already owns the main context, `done` can run before this returns; otherwise
    // the call is queued there.
    g_main_context_invoke(nullptr, launch_on_main_thread,
                          new PendingLaunch{std::move(url), std::move(done)});
  }
};

#ifdef PELVAR_TEST_HOOKS
class RecordingUrlLauncher final : public UrlLauncher {
 public:
  explicit RecordingUrlLauncher(std::string log) : log_(std::move(log)) {}

  void launch(std::string url, std::function<void(Error)> done) override {
    // Launches from several threads append one at a time.
    std::lock_guard lock(mutex_);
    std::ofstream out(log_, std::ios::app);
    out << url << '\n';
    done(out ? Error() : Error("could not record " + url));
  }

 private:
  std::mutex mutex_;
  const std::string log_;
};
#endif

}  // namespace

std::unique_ptr<UrlLauncher> make_default_url_launcher() {
  return std::make_unique<DefaultUrlLauncher>();
}

std::unique_ptr<UrlLauncher> make_url_launcher() {
#ifdef PELVAR_TEST_HOOKS
  if (const char* log = g_getenv("PELVAR_TEST_URL_LOG")) {
    return std::make_unique<RecordingUrlLauncher>(log);
  }
#endif
  return make_default_url_launcher();
}

}  // namespace pelvar::services

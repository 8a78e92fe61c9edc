/*
 * A repeating main-loop timer compares the monotonic clock with the time of its previous run, held
 * in one heap record, and logs only the late runs.
 */
#include "shell/heartbeat.hpp"

#include <glib.h>

#include <cstdio>

namespace pelvar::shell {

namespace {

constexpr gint64 kReportedGapUs = 10'000;

struct Heartbeat {
  std::FILE* log;
  gint64 last;
};

gboolean beat(gpointer data) {
  auto* heartbeat = static_cast<Heartbeat*>(data);
  const gint64 now = g_get_monotonic_time();
  if (now - heartbeat->last > kReportedGapUs) {
    std::fprintf(heartbeat->log, "%" G_GINT64_FORMAT " %" G_GINT64_FORMAT "\n", now, now - heartbeat->last);
    std::fflush(heartbeat->log);
  }
  // `now` was read before the write, so time spent logging counts towards the next gap.
  heartbeat->last = now;
  return G_SOURCE_CONTINUE;
}

}  // namespace

void start_heartbeat() {
  const char* path = g_getenv("PELVAR_TEST_HEARTBEAT_LOG");
  if (path == nullptr) return;
  // Append mode keeps the lines of earlier runs.
  std::FILE* log = std::fopen(path, "a");
  if (log == nullptr) return;
  // Lives as long as the process: the timer runs until the end.
  g_timeout_add(1, &beat, new Heartbeat{log, g_get_monotonic_time()});
}

}  // namespace pelvar::shell

// The worker threads that run service commands and asset responses, and the way back to the
// main thread, where everything that touches GTK or WebKit must happen.
#pragma once

#include <glib.h>

#include <functional>

namespace pelvar::shell {

class WorkerPool {
 public:
  // Fails (throws std::runtime_error) only when GLib cannot create the pool.
  WorkerPool();
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues a task; tasks run in no particular order relative to each other.
  void run(std::function<void()> task);

  // Runs every queued task to its end and stops the threads; later tasks are not accepted.
  void finish();

 private:
  GThreadPool* pool_ = nullptr;
};

// Queues a callable to run once on the main thread's event loop; callable from any thread.
void on_main_thread(std::function<void()> work);

}  // namespace pelvar::shell

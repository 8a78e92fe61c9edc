// The worker threads that run service commands and asset responses, and the way back to the
// main thread, where everything that touches GTK or WebKit must happen.
#pragma once

#include <glib.h>

#include <chrono>
#include <functional>
#include <memory>

namespace pelvar::shell {

class WorkerPool {
 public:
  // Fails (throws std::runtime_error) only when GLib cannot create the pool.
  WorkerPool();
  // Waits for every queued task unless finish() came first.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues a task; tasks run in no particular order relative to each other. Ignored once
  // finish() has been called.
  void run(std::function<void()> task);

  // Accepts no more tasks and waits up to `grace` for every queued and running task to end.
  // Returns true when all ended; false when some had not by then: those still queued are
  // dropped and those running are left to end on their own (or with the process).
  bool finish(std::chrono::milliseconds grace);

 private:
  struct Tasks;  // the count of unfinished tasks, shared with the tasks themselves
  GThreadPool* pool_ = nullptr;
  std::shared_ptr<Tasks> tasks_;
};

// Queues a callable to run once on the main thread's event loop; callable from any thread.
void on_main_thread(std::function<void()> work);

}  // namespace pelvar::shell

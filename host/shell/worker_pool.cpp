#include "shell/worker_pool.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace pelvar::shell {

// Outlives the pool when finish() gives up on a task: that task still counts itself done later.
struct WorkerPool::Tasks {
  std::mutex mutex;
  std::condition_variable all_done;
  std::size_t unfinished = 0;

  void done() {
    std::lock_guard lock(mutex);
    if (--unfinished == 0) all_done.notify_all();
  }
};

namespace {

using Task = std::function<void()>;

void run_task(gpointer data, gpointer) {
  std::unique_ptr<Task> task(static_cast<Task*>(data));
  (*task)();
}

}  // namespace

WorkerPool::WorkerPool() : tasks_(std::make_shared<Tasks>()) {
  GError* error = nullptr;
  const auto threads = static_cast<gint>(std::max(4u, g_get_num_processors()));
  pool_ = g_thread_pool_new(&run_task, nullptr, threads, FALSE, &error);
  if (pool_ == nullptr) {
    const std::string text = error != nullptr ? error->message : "the worker threads cannot be created";
    g_clear_error(&error);
    throw std::runtime_error(text);
  }
}

WorkerPool::~WorkerPool() {
  if (pool_ != nullptr) g_thread_pool_free(std::exchange(pool_, nullptr), FALSE, TRUE);
}

void WorkerPool::run(Task task) {
  if (pool_ == nullptr) return;
  {
    std::lock_guard lock(tasks_->mutex);
    ++tasks_->unfinished;
  }
  auto counted = [task = std::move(task), tasks = tasks_] {
    task();
    tasks->done();
  };
  g_thread_pool_push(pool_, new Task(std::move(counted)), nullptr);
}

bool WorkerPool::finish(std::chrono::milliseconds grace) {
  if (pool_ == nullptr) return true;
  GThreadPool* pool = std::exchange(pool_, nullptr);
  bool ended = false;
  {
    std::unique_lock lock(tasks_->mutex);
    ended = tasks_->all_done.wait_for(lock, grace, [this] { return tasks_->unfinished == 0; });
  }
  // Either nothing is left, so freeing returns at once, or the queue is dropped and the running
  // threads free the pool when they end.
  g_thread_pool_free(pool, !ended, ended);
  return ended;
}

void on_main_thread(Task work) {
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Task*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Task(std::move(work)), [](gpointer data) { delete static_cast<Task*>(data); });
}

}  // namespace pelvar::shell

#include "shell/worker_pool.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace pelvar::shell {

namespace {

using Task = std::function<void()>;

void run_task(gpointer data, gpointer) {
  std::unique_ptr<Task> task(static_cast<Task*>(data));
  (*task)();
}

}  // namespace

WorkerPool::WorkerPool() {
  GError* error = nullptr;
  const auto threads = static_cast<gint>(std::max(4u, g_get_num_processors()));
  pool_ = g_thread_pool_new(&run_task, nullptr, threads, FALSE, &error);
  if (pool_ == nullptr) {
    const std::string text = error != nullptr ? error->message : "the worker threads cannot be created";
    g_clear_error(&error);
    throw std::runtime_error(text);
  }
}

WorkerPool::~WorkerPool() { finish(); }

void WorkerPool::run(Task task) {
  if (pool_ != nullptr) g_thread_pool_push(pool_, new Task(std::move(task)), nullptr);
}

void WorkerPool::finish() {
  if (pool_ != nullptr) g_thread_pool_free(std::exchange(pool_, nullptr), FALSE, TRUE);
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

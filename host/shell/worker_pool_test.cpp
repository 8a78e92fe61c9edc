// Finishing the worker pool when the window has closed: queued commands still run to their end
// within the grace time, and a command that never ends cannot hold the process past it.
#include "shell/worker_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace pelvar::shell {
namespace {

using namespace std::chrono_literals;

TEST(WorkerPool, FinishingRunsEveryQueuedTaskToItsEnd) {
  WorkerPool pool;
  std::atomic<int> done{0};
  for (int i = 0; i < 40; ++i) {
    pool.run([&done] {
      std::this_thread::sleep_for(5ms);
      ++done;
    });
  }
  EXPECT_TRUE(pool.finish(5s));
  EXPECT_EQ(done, 40);
  pool.run([&done] { ++done; });  // refused once finished
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(done, 40);
}

TEST(WorkerPool, ATaskThatDoesNotEndHoldsFinishingOnlyForTheGraceTime) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> queued_ran{false};
  {
    WorkerPool pool;
    pool.run([released] { released.wait(); });
    pool.run([&queued_ran] { queued_ran = true; });

    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(pool.finish(300ms));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 2s);
    EXPECT_TRUE(queued_ran) << "a task queued beside the stuck one still ran";
  }
  // The abandoned task may still end after its pool is gone.
  release.set_value();
  std::this_thread::sleep_for(20ms);
}

}  // namespace
}  // namespace pelvar::shell

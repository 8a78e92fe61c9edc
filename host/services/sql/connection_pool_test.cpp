#include "services/sql/connection_pool.hpp"

#include <chrono>
#include <future>
#include <memory>
#include <new>
#include <thread>

#include <gtest/gtest.h>

#include "services/testing.hpp"

namespace pelvar::services::sql {
namespace {

// A request that throws on its connection (memory exhausted while a large answer is built) must
// not keep that connection's place: once every place was kept so, each later save would wait for
// a connection forever and the page would never hear whether its change was stored.
TEST(ConnectionPool, ARequestThatThrowsGivesItsPlaceBack) {
  testing::TempFolder folder;
  const auto file = folder / "pelvar.db";
  Outcome<Connection> first = open_connection(file);
  ASSERT_TRUE(first.succeeded()) << first.error;
  // Shared with the request below, which outlives the test when the pool has no place left.
  auto pool = std::make_shared<ConnectionPool>(file, std::move(*first.value));

  for (std::size_t i = 0; i < ConnectionPool::max_connections; ++i) {
    EXPECT_THROW(pool->with_connection<bool>([](sqlite3*) -> Outcome<bool> { throw std::bad_alloc(); }),
                 std::bad_alloc);
  }

  auto answered = std::make_shared<std::promise<bool>>();
  std::future<bool> answer = answered->get_future();
  std::thread([pool, answered] {
    const Outcome<bool> ran = pool->with_connection<bool>([](sqlite3* db) {
      return Outcome<bool>::ok(sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr) == SQLITE_OK);
    });
    answered->set_value(ran.succeeded() && *ran.value);
  }).detach();
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "a later request found no connection";
  EXPECT_TRUE(answer.get());
}

}  // namespace
}  // namespace pelvar::services::sql

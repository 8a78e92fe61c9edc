// A small pool of connections to one database file. Each request borrows a connection for the
// length of its statement; requests beyond the pool's size wait for one to come back. A pool is
// shared by the requests that use it, so replacing it in the service never closes a connection
// under a request in flight: the old pool closes when its last borrower is done.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "services/sql/connection.hpp"

namespace pelvar::services::sql {

class ConnectionPool {
 public:
  static constexpr std::size_t max_connections = 4;

  // `first` is the connection that the load opened; more are opened on demand.
  ConnectionPool(std::filesystem::path file, Connection first);

  // Runs `work` on a borrowed connection, opening one when none is idle and the pool has room.
  // When `work` throws (memory exhausted), the connection is closed and its place freed before
  // the exception goes on: a place held by a connection that never comes back would, after a few
  // such requests, leave every later save waiting forever, unanswered.
  template <class Result>
  Outcome<Result> with_connection(const std::function<Outcome<Result>(sqlite3*)>& work) {
    Outcome<Connection> borrowed = borrow();
    if (!borrowed.succeeded()) return Outcome<Result>::fail(borrowed.error);
    std::optional<Outcome<Result>> result;
    try {
      result.emplace(work(borrowed.value->get()));
    } catch (...) {
      // Closed rather than reused: what the request left on it is not known.
      discard(std::move(*borrowed.value));
      throw;
    }
    give_back(std::move(*borrowed.value));
    return std::move(*result);
  }

 private:
  Outcome<Connection> borrow();
  void give_back(Connection connection);
  void discard(Connection connection);

  const std::filesystem::path file_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<Connection> idle_;
  std::size_t open_ = 0;
};

}  // namespace pelvar::services::sql

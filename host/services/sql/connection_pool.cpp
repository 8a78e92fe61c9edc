/*
 * Lends connections by moving them out of idle_, while open_ counts idle, lent and currently
 * opening ones together and so stays within max_connections. The mutex guards both, and each
 * return or freed place wakes one waiter.
 */
#include "services/sql/connection_pool.hpp"

namespace pelvar::services::sql {

ConnectionPool::ConnectionPool(std::filesystem::path file, Connection first)
    : file_(std::move(file)) {
  idle_.push_back(std::move(first));
  open_ = 1;
}

Outcome<Connection> ConnectionPool::borrow() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [this] { return !idle_.empty() || open_ < max_connections; });
  if (!idle_.empty()) {
    Connection connection = std::move(idle_.back());
    idle_.pop_back();
    return Outcome<Connection>::ok(std::move(connection));
  }
  ++open_;  // reserve the place before opening outside the lock
  lock.unlock();
  Outcome<Connection> opened = open_connection(file_);
  if (!opened.succeeded()) {
    lock.lock();
    --open_;
    returned_.notify_one();
  }
  return opened;
}

void ConnectionPool::give_back(Connection connection) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
  }
  returned_.notify_one();
}

void ConnectionPool::discard(Connection connection) {
  // Closed before the count drops, so the waiter woken for this place opens its connection after
  // this one is gone.
  connection.reset();
  {
    std::lock_guard lock(mutex_);
    --open_;
  }
  returned_.notify_one();
}

}  // namespace pelvar::services::sql

// The floor a save through the host is compared with: the store's upsert of the same text run
// straight against SQLite on a connection opened exactly as the host opens its own (the host's
// open_connection), prepared, bound and stepped for every save as the SQL service does, with no
// bridge, no page and no thread hand-offs around it. After each save it copies the write-ahead
// log into the database file when due, as the service does once the save has been answered.
//
//   sqlite-floor DATABASE TEXT_FILE COUNT WARMUP
//
// Prints the COUNT durations in milliseconds, after WARMUP unmeasured saves, as a JSON array.
// Saves alternate between the text and the text one space longer.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "services/sql/connection.hpp"

namespace {

// The statement the interface's SQLite store sends for every save.
constexpr const char* kUpsert =
    "INSERT INTO app_state (id, payload, updated_at) VALUES (1, $1, CURRENT_TIMESTAMP) "
    "ON CONFLICT(id) DO UPDATE SET payload = $1, updated_at = CURRENT_TIMESTAMP";

bool upsert(sqlite3* db, const std::string& text) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, kUpsert, -1, &statement, nullptr) != SQLITE_OK) return false;
  const bool done = sqlite3_bind_text64(statement, 1, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK &&
                    sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: sqlite-floor DATABASE TEXT_FILE COUNT WARMUP\n");
    return 2;
  }
  std::ifstream file(argv[2], std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  auto db = pelvar::services::sql::open_connection(argv[1]);
  if (!db.succeeded()) {
    std::fprintf(stderr, "%s\n", db.error.c_str());
    return 1;
  }
  const int count = std::stoi(argv[3]);
  const int warmup = std::stoi(argv[4]);
  // Alternating with the text one space longer, as the benchmark's saves through the host do:
  // SQLite rewrites in place only the pages whose bytes changed, so the same text again would
  // write almost nothing.
  const std::string texts[] = {text, text + ' '};
  std::string out = "[";
  for (int i = 0; i < warmup + count; ++i) {
    const auto begun = std::chrono::steady_clock::now();
    if (!upsert(db.value->get(), texts[i % 2])) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db.value->get()));
      return 1;
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begun;
    // As the SQL service does once the save is answered: outside the time of the save.
    pelvar::services::sql::checkpoint_when_due(db.value->get());
    if (i >= warmup) out += (out.size() > 1 ? "," : "") + std::to_string(took.count());
  }
  std::printf("%s]\n", out.c_str());
  return 0;
}

#include "services/sql/large_blocks.hpp"

#include <sqlite3.h>

#include <cstddef>
#include <mutex>

#include "shell/large_text.hpp"

namespace pelvar::services::sql {
namespace {

// SQLite's own allocator, which every call still goes through; set once before SQLite starts.
sqlite3_mem_methods system_methods{};

void* advised_malloc(int size) {
  void* block = system_methods.xMalloc(size);
  if (block != nullptr) shell::advise_huge_pages(block, static_cast<std::size_t>(size));
  return block;
}

// A grown block's new bytes are not written yet either; the advice on the bytes it kept only
// lets the kernel gather them into 2 MiB pages later.
void* advised_realloc(void* old, int size) {
  void* block = system_methods.xRealloc(old, size);
  if (block != nullptr) shell::advise_huge_pages(block, static_cast<std::size_t>(size));
  return block;
}

}  // namespace

bool advise_large_blocks() {
  static bool installed = false;
  static std::once_flag once;
  std::call_once(once, [] {
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &system_methods) != SQLITE_OK) return;
    sqlite3_mem_methods advised = system_methods;
    advised.xMalloc = advised_malloc;
    advised.xRealloc = advised_realloc;
    installed = sqlite3_config(SQLITE_CONFIG_MALLOC, &advised) == SQLITE_OK;
  });
  return installed;
}

}  // namespace pelvar::services::sql

// Room for a text of a stored payload, which runs to tens of megabytes. On this kind of machine
// the kernel maps fresh memory a 4 KiB page at a time, at a cost several times that of copying
// the bytes into it; a large text therefore asks for memory the kernel may back with 2 MiB pages
// (where huge pages are given on request only, as Debian does). Without huge pages the advice is
// ignored and nothing else changes.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace pelvar::shell {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// An empty text with room for `size` bytes.
inline std::string text_with_room(std::size_t size) {
  std::string text;
  text.reserve(size);
  if (size >= 2 * kHugePageBytes) {
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t first = (at + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t end = (at + text.capacity()) & ~(kHugePageBytes - 1);
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
  }
  return text;
}

// Moves the text into room for `size` bytes, taken as text_with_room takes it.
inline void move_to_room(std::string& text, std::size_t size) {
  std::string larger = text_with_room(size);
  larger += text;
  text.swap(larger);
}

}  // namespace pelvar::shell

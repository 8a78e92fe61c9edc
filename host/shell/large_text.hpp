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

// The whole 2 MiB pages inside the block of `size` bytes at `at`, [first, end); none when
// first == end. The advice never reaches past the block: memory beside it belongs to others.
struct HugePageSpan {
  std::uintptr_t first = 0;
  std::uintptr_t end = 0;
};
inline HugePageSpan huge_page_span(std::uintptr_t at, std::size_t size) {
  const std::uintptr_t first = (at + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  const std::uintptr_t end = (at + size) & ~(kHugePageBytes - 1);
  return end > first ? HugePageSpan{first, end} : HugePageSpan{};
}

// Asks for huge pages for a block of `size` bytes not yet written, when it is large enough
// (4 MiB) to hold one whole.
inline void advise_huge_pages(void* at, std::size_t size) {
  if (at == nullptr || size < 2 * kHugePageBytes) return;
  const HugePageSpan span = huge_page_span(reinterpret_cast<std::uintptr_t>(at), size);
  if (span.end > span.first) ::madvise(reinterpret_cast<void*>(span.first), span.end - span.first, MADV_HUGEPAGE);
}

// An empty text with room for `size` bytes.
inline std::string text_with_room(std::size_t size) {
  std::string text;
  text.reserve(size);
  advise_huge_pages(text.data(), text.capacity());
  return text;
}

// Moves the text into room for `size` bytes, taken as text_with_room takes it.
inline void move_to_room(std::string& text, std::size_t size) {
  std::string larger = text_with_room(size);
  larger += text;
  text.swap(larger);
}

}  // namespace pelvar::shell

#include "shell/large_text.hpp"

#include <gtest/gtest.h>

namespace pelvar::shell {
namespace {

// The advice covers whole 2 MiB pages only, and only inside the block: advising memory beside
// a block would change how the kernel backs someone else's bytes.
TEST(HugePageSpan, CoversTheWholeHugePagesInsideTheBlockOnly) {
  constexpr std::uintptr_t huge = kHugePageBytes;
  constexpr std::uintptr_t base = 64 * huge;  // an address on a huge-page boundary
  const struct {
    std::uintptr_t at;
    std::size_t size;
    std::uintptr_t first;
    std::uintptr_t end;
  } cases[] = {
      {base, huge - 1, 0, 0},                                       // smaller than one page
      {base + 16, huge, 0, 0},                                      // one page's size, straddling two
      {base, huge, base, base + huge},                              // exactly one page
      {base + 16, 4 * huge, base + huge, base + 4 * huge},          // a malloc'd block: its header first
      {base + 16, 4 * huge - 16, base + huge, base + 4 * huge},     // ending on a boundary
      {base + 16, 4 * huge - 17, base + huge, base + 3 * huge},     // ending just before one
      {base - 1, 2 * huge + 2, base, base + 2 * huge},              // one byte either side
  };
  for (const auto& c : cases) {
    const HugePageSpan span = huge_page_span(c.at, c.size);
    EXPECT_EQ(span.first, c.first) << "block at +" << c.at - base << " of " << c.size << " bytes";
    EXPECT_EQ(span.end, c.end) << "block at +" << c.at - base << " of " << c.size << " bytes";
  }
}

}  // namespace
}  // namespace pelvar::shell

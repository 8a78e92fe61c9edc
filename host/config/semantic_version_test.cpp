/*
 * Feeds the version parser texts that must come back unchanged from to_string() and texts that
 * must be refused whole.
 */
#include "config/semantic_version.hpp"

#include <gtest/gtest.h>

namespace pelvar::config {
namespace {

TEST(SemanticVersion, ParsesValidTextsAndRoundTrips) {
  const auto version = parse_semantic_version("0.1.1");
  ASSERT_TRUE(version);
  EXPECT_EQ(*version, (SemanticVersion{0, 1, 1, "", ""}));
  for (const char* text : {"0.1.1", "10.20.30", "1.2.3-beta.1+build.5", "1.0.0-0.x-y", "1.0.0+001"}) {
    const auto parsed = parse_semantic_version(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(parsed->to_string(), text);
  }
}

TEST(SemanticVersion, RejectsMalformedTexts) {
  // In 1.2.-3 the dash starts a pre-release of 3, leaving an empty patch number. The last text has
  // 20 digits and overflows 64 bits.
  for (const char* text : {"", "1.2", "1.2.3.4", "01.1.1", "1.02.3", " 1.2.3", "1.2.3 ", "1.2.3-",
                           "1.2.3+", "1.2.3-01", "1.2.3-a..b", "a.b.c", "1.2.-3",
                           "99999999999999999999.0.0"}) {
    EXPECT_FALSE(parse_semantic_version(text)) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace pelvar::config

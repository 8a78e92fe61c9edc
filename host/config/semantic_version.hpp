// A semantic version (major.minor.patch with optional pre-release and build parts). The host
// needs it for its own version, whose text form names the version backup folder, so the text
// form must round-trip exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelvar::config {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // empty: none
  std::string build;        // empty: none

  std::string to_string() const;
  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// Parses "MAJOR.MINOR.PATCH[-PRE][+BUILD]"; numbers without leading zeros, identifiers of
// [0-9A-Za-z-] separated by dots. Anything else, including surrounding blanks, gives nothing.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

}  // namespace pelvar::config

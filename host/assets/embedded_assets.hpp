// The built interface (every file of dist/), compressed with brotli at build time and compiled
// into the executable. The table is constant for the life of the process and shared by every
// request; each request decompresses its asset anew, so no decompressed copy stays in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelvar::assets {

// A content-security-policy source for one inline or external script or style:
// "'sha256-<base64 of the SHA-256 of the uncompressed bytes>'".
struct CspDigest {
  enum class Kind { Script, Style };
  Kind kind = Kind::Script;
  std::string source;
};

// A small handle on the static tables generated from dist/; cheap to copy and move.
class EmbeddedAssetTable {
 public:
  // The decompressed bytes of the asset with exactly this key ("/index.html",
  // "/assets/…"), or nothing when no entry has the key or its bytes do not decompress.
  std::optional<std::string> get(std::string_view key) const;

  // Every key with its stored (compressed) bytes, in ascending key order.
  std::vector<std::pair<std::string_view, std::string_view>> list() const;

  // The script digests (ordered by key) followed by the page's own inline digests, of which
  // the page shell has none. No content security policy is configured, so nothing reads them
  // at run time; they are kept for a policy that would.
  std::vector<CspDigest> digests(std::string_view html_key) const;

  // Runs once when the application becomes ready; the embedded table needs no preparation.
  void set_up() const {}
};

}  // namespace pelvar::assets

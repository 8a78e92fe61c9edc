// The static tables that the build generates from dist/ (see generate_assets.cpp). Only the
// table's own implementation reads them.
#pragma once

#include <cstddef>
#include <string_view>

namespace pelvar::assets::generated {

struct StoredAsset {
  std::string_view key;     // "/index.html", "/assets/…"
  std::string_view stored;  // one brotli stream
};

struct ScriptDigest {
  std::string_view key;
  std::string_view source;  // "'sha256-…'"
};

// Both sorted by key in ascending byte order.
extern const StoredAsset kAssets[];
extern const std::size_t kAssetCount;
extern const ScriptDigest kScriptDigests[];
extern const std::size_t kScriptDigestCount;

}  // namespace pelvar::assets::generated

// The run-time side of the embedded table: exact-match lookup over the generated, key-sorted
// entries and brotli decompression of one entry per request.
#include "assets/embedded_assets.hpp"

#include <brotli/decode.h>

#include <algorithm>

#include "assets/generated_tables.hpp"

namespace pelvar::assets {

namespace {

const generated::StoredAsset* find(std::string_view key) {
  const auto* begin = generated::kAssets;
  const auto* end = begin + generated::kAssetCount;
  const auto* it = std::lower_bound(begin, end, key, [](const auto& entry, std::string_view k) { return entry.key < k; });
  return it != end && it->key == key ? it : nullptr;
}

// One whole brotli stream, or nothing when it is damaged or truncated.
std::optional<std::string> decompress(std::string_view stored) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (state == nullptr) return std::nullopt;
  std::string out;
  const auto* next_in = reinterpret_cast<const uint8_t*>(stored.data());
  size_t available_in = stored.size();
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    uint8_t chunk[16384];
    uint8_t* next_out = chunk;
    size_t available_out = sizeof chunk;
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(chunk), sizeof chunk - available_out);
  }
  BrotliDecoderDestroyInstance(state);
  if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> EmbeddedAssetTable::get(std::string_view key) const {
  const auto* entry = find(key);
  if (entry == nullptr) return std::nullopt;
  return decompress(entry->stored);
}

std::vector<std::pair<std::string_view, std::string_view>> EmbeddedAssetTable::list() const {
  std::vector<std::pair<std::string_view, std::string_view>> entries;
  for (std::size_t i = 0; i < generated::kAssetCount; ++i) entries.emplace_back(generated::kAssets[i].key, generated::kAssets[i].stored);
  return entries;
}

std::vector<CspDigest> EmbeddedAssetTable::digests(std::string_view html_key) const {
  (void)html_key;  // the page shell carries no inline script or style of its own
  std::vector<CspDigest> out;
  for (std::size_t i = 0; i < generated::kScriptDigestCount; ++i) {
    out.push_back({CspDigest::Kind::Script, std::string(generated::kScriptDigests[i].source)});
  }
  return out;
}

}  // namespace pelvar::assets

// How the shell's asset scheme answers one request of the web view from the embedded table:
// the address is reduced to a path, looked up with fallbacks that end at the page shell,
// decompressed anew and typed by its content's signature, else by the requested path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "assets/embedded_assets.hpp"

namespace pelvar::assets {

struct AssetResponse {
  std::string bytes;
  std::string content_type;
};

// The request's path: cut at the first '?' or '#', without the scheme and authority (empty for
// the root), one trailing '/' dropped, percent-escapes decoded (bytes that are not valid UTF-8
// become U+FFFD; a '%' not followed by two hex digits stays as it is).
std::string request_path(std::string_view address);

// The content type of an answer: from a known signature of the bytes (never for a ".svg" path),
// otherwise from the requested path's extension; "text/html" when neither says anything.
std::string content_type_for(std::string_view path, std::string_view bytes);

// The answer to a request address: the asset named by the path, else the path + ".html",
// the path + "/index.html", and finally the page shell. Nothing only when even the page shell
// is missing or damaged.
std::optional<AssetResponse> answer_asset_request(const EmbeddedAssetTable& table, std::string_view address);

}  // namespace pelvar::assets

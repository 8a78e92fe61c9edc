// The digest the asset build records for every file of the interface and the CSP script
// sources are made of: SHA-256 of the bytes, written in base64 as CSP's 'sha256-…' wants it.
#pragma once

#include <string>
#include <string_view>

namespace pelvar::assets {

// Base64 of the SHA-256 of `bytes`; empty input gives the digest of nothing, never an error.
std::string sha256_base64(std::string_view bytes);

}  // namespace pelvar::assets

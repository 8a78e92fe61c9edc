/*
 * Turns a request address into bytes and a content type. The address is first reduced to a decoded
 * path, which then serves twice: it yields the keys tried against the table, and it decides the
 * type when the bytes carry no known signature. Because the type follows the requested path and
 * not the key that matched, a fallback answer keeps the type of what was asked for.
 */
#include "assets/asset_request.hpp"

#include <glib.h>

#include <array>

namespace pelvar::assets {

namespace {

// Returns -1 for a non-digit, so callers can test a character before using its value.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes in a single pass, so "%2541" becomes "%41" and is not decoded again. "%C3" gives 12 * 16
// + 3 = 195, one raw byte; UTF-8 is repaired only after the loop, since a character may span
// several escapes.
std::string percent_decode(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

// A magic that contains a NUL byte needs an explicit length, because a view built from a plain
// literal ends at the first NUL.
struct Signature {
  std::size_t offset;
  std::string_view magic;
  std::string_view content_type;
};

// Signatures of the kinds of file a built interface carries. Text formats have none: a page,
// a script or a style sheet is typed by its path.
constexpr std::array kSignatures = {
    Signature{0, "wOF2", "application/font-woff"},
    Signature{0, "wOFF", "application/font-woff"},
    Signature{0, "\x89PNG\r\n\x1a\n", "image/png"},
    Signature{0, "\xff\xd8\xff", "image/jpeg"},
    Signature{0, "GIF87a", "image/gif"},
    Signature{0, "GIF89a", "image/gif"},
    Signature{8, "WEBP", "image/webp"},
    Signature{0, std::string_view("\x00\x00\x01\x00", 4), "image/x-icon"},
    Signature{0, "%PDF-", "application/pdf"},
    Signature{0, std::string_view("\x00" "asm", 4), "application/wasm"},
};

struct Extension {
  std::string_view suffix;
  std::string_view content_type;
};

// Suffixes include the dot and none ends with another, so the order of the rows does not matter.
// Matching is case-sensitive.
constexpr std::array kExtensions = {
    Extension{".html", "text/html"},          Extension{".htm", "text/html"},
    Extension{".js", "text/javascript"},      Extension{".mjs", "text/javascript"},
    Extension{".css", "text/css"},            Extension{".json", "application/json"},
    Extension{".svg", "image/svg+xml"},       Extension{".png", "image/png"},
    Extension{".jpg", "image/jpeg"},          Extension{".jpeg", "image/jpeg"},
    Extension{".gif", "image/gif"},           Extension{".webp", "image/webp"},
    Extension{".ico", "image/x-icon"},        Extension{".woff", "application/font-woff"},
    Extension{".woff2", "application/font-woff"}, Extension{".ttf", "font/ttf"},
    Extension{".otf", "font/otf"},            Extension{".txt", "text/plain"},
    Extension{".wasm", "application/wasm"},   Extension{".pdf", "application/pdf"},
};

std::optional<std::string_view> sniff(std::string_view bytes) {
  for (const auto& signature : kSignatures) {
    // The length check comes first because substr throws when the offset lies past the end. "WEBP"
    // at offset 8 needs at least 12 bytes.
    if (bytes.size() >= signature.offset + signature.magic.size() &&
        bytes.substr(signature.offset, signature.magic.size()) == signature.magic) {
      return signature.content_type;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string request_path(std::string_view address) {
  address = address.substr(0, address.find_first_of("?#"));
  if (const auto scheme_end = address.find("://"); scheme_end != std::string_view::npos) {
    const auto path_start = address.find('/', scheme_end + 3);
    address = path_start == std::string_view::npos ? std::string_view() : address.substr(path_start);
  }
  // Trimmed before decoding, so a final "%2F" survives as a slash in the path.
  if (address.ends_with('/')) address.remove_suffix(1);
  return percent_decode(address);
}

std::string content_type_for(std::string_view path, std::string_view bytes) {
  if (!path.ends_with(".svg")) {
    if (const auto sniffed = sniff(bytes)) return std::string(*sniffed);
  }
  for (const auto& extension : kExtensions) {
    if (path.ends_with(extension.suffix)) return std::string(extension.content_type);
  }
  return "text/html";
}

std::optional<AssetResponse> answer_asset_request(const EmbeddedAssetTable& table, std::string_view address) {
  const std::string path = request_path(address);
  const std::string name = path.empty() ? "index.html" : path.substr(1);
  for (const std::string& key : {"/" + name, "/" + name + ".html", "/" + name + "/index.html", std::string("/index.html")}) {
    if (auto bytes = table.get(key)) {
      // The type must be worked out before the bytes are moved into the response.
      std::string content_type = content_type_for(path, *bytes);
      return AssetResponse{std::move(*bytes), std::move(content_type)};
    }
  }
  return std::nullopt;
}

}  // namespace pelvar::assets

/*
 * Splits an address at its first colon and, after "//", at the first '/', '?' or '#', copying all
 * but the lower-cased scheme as written.
 */
#include "config/web_address.hpp"

#include <cctype>

namespace pelvar::config {
namespace {

bool is_alpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

bool is_scheme_char(char c) {
  return is_alpha(c) || std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' ||
         c == '.';
}

}  // namespace

std::optional<WebAddress> parse_web_address(std::string_view text) {
  const auto colon = text.find(':');
  // A colon at 1 or later also guarantees that text[0] exists.
  if (colon == 0 || colon == std::string_view::npos || !is_alpha(text[0])) return std::nullopt;
  WebAddress address;
  for (char c : text.substr(0, colon)) {
    if (!is_scheme_char(c)) return std::nullopt;
    address.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  auto rest = text.substr(colon + 1);
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const auto end = rest.find_first_of("/?#");
    address.authority = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  }
  address.path = std::string(rest);
  return address;
}

}  // namespace pelvar::config

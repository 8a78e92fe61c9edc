// An address split into scheme, authority and the rest. Just enough parsing to tell which page
// a bridge request came from and to hold the development address; not a general URL parser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelvar::config {

struct WebAddress {
  std::string scheme;     // lower case
  std::string authority;  // as written: host, with ":port" when one is given; empty without "//"
  std::string path;       // everything after the authority, including query and fragment

  friend bool operator==(const WebAddress&, const WebAddress&) = default;
};

// Nothing when the text does not start with a valid scheme followed by ":".
std::optional<WebAddress> parse_web_address(std::string_view text);

}  // namespace pelvar::config

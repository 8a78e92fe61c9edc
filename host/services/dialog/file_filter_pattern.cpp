#include "services/dialog/file_filter_pattern.hpp"

#include <glib.h>

namespace pelvar::services {

// GTK matches its patterns case-sensitively, so each letter of the extension is given as a
// bracket of both its cases: a backup copied from another system or renamed by hand often ends
// in ".JSON", and the user must still find it in the open dialog.
std::string extension_pattern(std::string_view extension) {
  std::string pattern = "*.";
  for (const char c : extension) {
    if (g_ascii_isalpha(c)) {
      pattern += {'[', g_ascii_tolower(c), g_ascii_toupper(c), ']'};
    } else {
      pattern += c;
    }
  }
  return pattern;
}

}  // namespace pelvar::services

#include "services/dialog/file_filter_pattern.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace pelvar::services {
namespace {

// Whether GTK's own filter, made as the open and save dialogs make it, lists `name`.
bool listed(std::string_view extension, const char* name) {
  GtkFileFilter* filter = GTK_FILE_FILTER(g_object_ref_sink(gtk_file_filter_new()));
  gtk_file_filter_add_pattern(filter, extension_pattern(extension).c_str());
  GtkFileFilterInfo info{};
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = name;
  const bool shown = gtk_file_filter_filter(filter, &info);
  g_object_unref(filter);
  return shown;
}

TEST(FileFilterPattern, ListsTheExtensionWhateverTheCaseOfItsLetters) {
  const struct {
    const char* extension;
    const char* name;
    bool listed;
  } cases[] = {
      {"json", "pelvar-yedek-2026-12-18.json", true},
      // Copied from another system or renamed by hand, the same backup.
      {"json", "YEDEK.JSON", true},
      {"json", "Yedek Aralık.Json", true},
      {"json", "yedek.json.txt", false},
      {"json", "yedek.jsonl", false},
      {"json", "yedekjson", false},
      {"json", "yedek", false},
      {"xlsx", "Siparişler.XLSX", true},
      {"xlsx", "siparisler.xls", false},
  };
  for (const auto& c : cases) EXPECT_EQ(listed(c.extension, c.name), c.listed) << c.extension << " " << c.name;
}

}  // namespace
}  // namespace pelvar::services

/*
 * Checks the generated permission catalogue from two sides: totals and cross-references over the
 * whole of it, and exact contents for chosen entries. The totals catch a command lost or added in
 * the lists, the reference check catches misspelt set members, and the samples pin the naming
 * rule, its exceptions and the folder paths. The tests share one catalogue, built on first use and
 * only read afterwards.
 */
#include "config/permission_catalogue.hpp"

#include <gtest/gtest.h>

namespace pelvar::config {
namespace {

const PermissionCatalogue& catalogue() {
  // Built on the first call and kept until exit, so tests may hold references into it.
  static const PermissionCatalogue built = build_permission_catalogue();
  return built;
}

// An absent scope counts as zero, the same as a present but empty one.
std::size_t scope_entries(const PermissionEntry& entry) {
  return (entry.scope_allow ? entry.scope_allow->size() : 0) +
         (entry.scope_deny ? entry.scope_deny->size() : 0);
}

TEST(PermissionCatalogue, HasItsManifestsPermissionsSetsAndScopeEntries) {
  struct Row {
    std::size_t permissions, sets, scope_entries;
  };
  // A row follows from the lists: core:window has 28 default and 50 other commands, each with two
  // permissions, hence 156. For fs, 24 folders give 5 scope entries each and "app" gives 25, hence
  // 145.
  const std::map<std::string, Row> expected = {
      {"core", {0, 0, 0}},         {"core:app", {30, 0, 0}},  {"core:event", {8, 0, 0}},
      {"core:image", {10, 0, 0}},  {"core:menu", {44, 0, 0}}, {"core:path", {16, 0, 0}},
      {"core:resources", {2, 0, 0}}, {"core:tray", {24, 0, 0}}, {"core:webview", {36, 0, 0}},
      {"core:window", {156, 0, 0}}, {"dialog", {10, 0, 0}},  {"fs", {140, 151, 145}},
      {"opener", {7, 0, 4}},       {"sql", {8, 0, 0}}};
  std::size_t permissions = 0, sets = 0, entries = 0;
  // Equal sizes, together with the contains check in the loop, prove that both maps have the same
  // names; this also keeps the at() calls from throwing.
  ASSERT_EQ(catalogue().size(), expected.size());
  for (const auto& [name, manifest] : catalogue()) {
    ASSERT_TRUE(expected.contains(name)) << name;
    std::size_t manifest_entries = 0;
    for (const auto& [id, entry] : manifest.permissions) {
      // The resolver finds entries by map key, so the key and the stored identifier must not
      // differ.
      EXPECT_EQ(id, entry.identifier);
      manifest_entries += scope_entries(entry);
    }
    EXPECT_EQ(manifest.permissions.size(), expected.at(name).permissions) << name;
    EXPECT_EQ(manifest.permission_sets.size(), expected.at(name).sets) << name;
    EXPECT_EQ(manifest_entries, expected.at(name).scope_entries) << name;
    EXPECT_EQ(manifest.default_set.identifier, "default");
    permissions += manifest.permissions.size();
    sets += manifest.permission_sets.size();
    entries += manifest_entries;
  }
  // The sums guard the table itself: a row changed to suit an altered manifest still fails here
  // until the total is changed too.
  EXPECT_EQ(permissions, 491u);
  EXPECT_EQ(sets, 151u);
  EXPECT_EQ(entries, 149u);
}

// Every member of every set, and of every default set, names something that exists.
TEST(PermissionCatalogue, EverySetMemberResolves) {
  // "default" is accepted for any existing manifest because the default set is a field and appears
  // in neither map.
  const auto exists = [](const std::string& manifest_name, const std::string& id) {
    const auto manifest = catalogue().find(manifest_name);
    return manifest != catalogue().end() &&
           (id == "default" || manifest->second.permissions.contains(id) ||
            manifest->second.permission_sets.contains(id));
  };
  for (const auto& [name, manifest] : catalogue()) {
    // Copied so that the default set can join the others and pass through the same loop.
    auto sets = manifest.permission_sets;
    sets.emplace("default", manifest.default_set);
    for (const auto& [set_id, set] : sets) {
      // An empty set would pass the member loop without a single check.
      EXPECT_FALSE(set.permissions.empty()) << name << ":" << set_id;
      for (const auto& member : set.permissions) {
        // Splits at the last colon, as the resolver does: "core:path:default" gives "core:path"
        // and "default". A member without a colon belongs to the manifest being checked.
        const auto colon = member.rfind(':');
        const bool found = colon == std::string::npos
                               ? exists(name, member)
                               : exists(member.substr(0, colon), member.substr(colon + 1));
        EXPECT_TRUE(found) << name << ":" << set_id << " -> " << member;
      }
    }
  }
}

TEST(PermissionCatalogue, NamingRuleAndItsExceptions) {
  // Both lists are compared in full, so a case also proves that an allowing entry denies nothing
  // and the reverse.
  struct Case {
    std::string manifest, id;
    std::vector<std::string> allows, denies;
  };
  const std::vector<Case> cases = {
      {"sql", "allow-execute", {"execute"}, {}},
      {"sql", "deny-execute", {}, {"execute"}},
      {"core:app", "allow-shell-version", {"shell_version"}, {}},
      {"core:window", "allow-set-visible-on-all-workspaces", {"set_visible_on_all_workspaces"}, {}},
      {"fs", "allow-read-text-file", {"read_text_file"}, {}},
      {"fs", "allow-read-text-file-lines", {"read_text_file_lines", "read_text_file_lines_next"}, {}},
      {"fs", "allow-write-file", {"write_file", "open", "write"}, {}},
      {"fs", "deny-write-file", {}, {"write_file"}},
      {"dialog", "allow-confirm", {"message"}, {}},
      {"dialog", "deny-ask", {}, {"message"}},
      {"opener", "allow-default-urls", {}, {}},
  };
  for (const auto& c : cases) {
    // A missing manifest or identifier makes at() throw, which fails the test.
    const auto& entry = catalogue().at(c.manifest).permissions.at(c.id);
    EXPECT_EQ(entry.allowed_commands, c.allows) << c.manifest << ":" << c.id;
    EXPECT_EQ(entry.denied_commands, c.denies) << c.manifest << ":" << c.id;
  }
  // Compared as JSON arrays, so the order of the four patterns counts as well.
  EXPECT_EQ(nlohmann::json(*catalogue().at("opener").permissions.at("allow-default-urls").scope_allow),
            nlohmann::json::parse(
                R"([{"url":"mailto:*"},{"url":"tel:*"},{"url":"http://*"},{"url":"https://*"}])"));
}

TEST(PermissionCatalogue, FolderScopesAndTheirSets) {
  const auto& fs = catalogue().at("fs");
  // Works only for permissions that have scope entries with a "path", since the optional is
  // dereferenced unchecked.
  const auto paths = [&](const std::string& id) {
    std::vector<std::string> out;
    for (const auto& entry : *fs.permissions.at(id).scope_allow) out.push_back(entry.at("path"));
    return out;
  };
  EXPECT_EQ(paths("scope-download"), (std::vector<std::string>{"$DOWNLOAD", "$DOWNLOAD/*"}));
  EXPECT_EQ(paths("scope-download-index"), (std::vector<std::string>{"$DOWNLOAD"}));
  EXPECT_EQ(paths("scope-download-recursive"), (std::vector<std::string>{"$DOWNLOAD", "$DOWNLOAD/**"}));
  // One name expands to five folders, each without a suffix.
  EXPECT_EQ(paths("scope-app-index"),
            (std::vector<std::string>{"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}));
  EXPECT_EQ(paths("scope-app").front(), "$APPCONFIG");
  // The second entry is still the first folder, which shows that suffixes vary faster than
  // folders.
  EXPECT_EQ(paths("scope-app").at(1), "$APPCONFIG/*");
  EXPECT_EQ(fs.permission_sets.at("allow-home-write-recursive").permissions,
            (std::vector<std::string>{"write-all", "scope-home-recursive"}));
  // Metadata access pairs with the "-index" scope, unlike the plain read and write sets.
  EXPECT_EQ(fs.permission_sets.at("allow-temp-meta").permissions,
            (std::vector<std::string>{"read-meta", "scope-temp-index"}));
  EXPECT_EQ(fs.permission_sets.at("deny-default").permissions,
            (std::vector<std::string>{"deny-webview-data-linux", "deny-webview-data-windows"}));
  // write-all holds mkdir plus the nine commands of write-files, so the counts are 10 and 9.
  EXPECT_EQ(fs.permissions.at("write-files").allowed_commands.size() + 1,
            fs.permissions.at("write-all").allowed_commands.size());
}

}  // namespace
}  // namespace pelvar::config

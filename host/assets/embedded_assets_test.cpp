// Checks the embedded table and the answering of asset requests against the manifest that the
// build wrote beside the table (key, size, SHA-256), so the cases follow whatever hashed names the
// interface build produced and do not depend on dist/ still holding that build.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "assets/asset_request.hpp"
#include "assets/content_digest.hpp"
#include "assets/embedded_assets.hpp"

namespace pelvar::assets {
namespace {

// One line of the manifest; size and digest describe the uncompressed content.
struct ManifestEntry {
  std::string key;
  std::size_t size;
  std::string sha256;  // base64
};

// Read once, on first use, and never changed afterwards, so pointers to its entries stay valid for
// the whole run. A manifest that cannot be opened gives an empty list rather than an error.
const std::vector<ManifestEntry>& manifest() {
  static const std::vector<ManifestEntry> entries = [] {
    std::vector<ManifestEntry> out;
    std::ifstream in(PELVAR_ASSETS_MANIFEST);
    std::string key, sha256;
    std::size_t size = 0;
    // Reading the size stops at the second tab; ignore() drops that tab, which would otherwise
    // become the first character of the digest. The loop ends at the first line that does not
    // parse.
    while (std::getline(in, key, '\t') && in >> size && in.ignore() && std::getline(in, sha256)) {
      out.push_back({key, size, sha256});
    }
    return out;
  }();
  return entries;
}

// Finds a real asset of a given kind without knowing its hashed name. Null when the build has
// none, so callers must check before using the result.
const ManifestEntry* first_with_suffix(std::string_view suffix) {
  for (const auto& entry : manifest()) {
    if (entry.key.ends_with(suffix)) return &entry;
  }
  return nullptr;
}

// The table check below compares digests made by this same function, so it is pinned to known
// values here: a wrong digest would otherwise agree with itself.
TEST(ContentDigest, IsTheStandardSha256InBase64) {
  EXPECT_EQ(sha256_base64(""), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
  EXPECT_EQ(sha256_base64("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
  // The explicit length keeps the NUL and the "b" in the input; hashing that stopped at the NUL
  // would give the digest of "a" instead.
  EXPECT_EQ(sha256_base64(std::string_view("a\0b", 3)), "WbJxrhu8sdMdQZKYF/Sxb7Q5608xUgta0dXOmJIKcTg=");
}

TEST(EmbeddedAssetTable, HoldsEveryBuiltFileAndGivesItBackUnchanged) {
  // Without this an unreadable manifest would leave the later checks with nothing to compare.
  ASSERT_FALSE(manifest().empty());
  ASSERT_NE(first_with_suffix("/index.html"), nullptr);
  const EmbeddedAssetTable table;
  const auto listed = table.list();
  // Has to stop the test on a mismatch, because the loop indexes the manifest by positions in the
  // table's list.
  ASSERT_EQ(listed.size(), manifest().size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    // The same index fits both lists because the build writes table and manifest from one sorted
    // sequence; this also checks the table's order.
    const auto& entry = manifest()[i];
    EXPECT_EQ(listed[i].first, entry.key);
    const auto bytes = table.get(entry.key);
    ASSERT_TRUE(bytes.has_value()) << entry.key;
    EXPECT_EQ(bytes->size(), entry.size) << entry.key;
    EXPECT_EQ(sha256_base64(*bytes), entry.sha256) << entry.key;
  }
  // A folder is only a prefix of keys, not a key. The binary search may land on a neighbouring
  // entry, which the equality test then rejects.
  EXPECT_FALSE(table.get("/assets").has_value());
  EXPECT_FALSE(table.get("index.html").has_value());  // keys begin with "/": the match is exact
}

// The expected list is built in manifest order, so comparing whole vectors catches a wrong order
// as well as a missing or extra digest.
TEST(EmbeddedAssetTable, DigestsEveryScriptInKeyOrder) {
  std::vector<std::string> expected;
  for (const auto& entry : manifest()) {
    if (entry.key.ends_with(".js")) expected.push_back("'sha256-" + entry.sha256 + "'");
  }
  std::vector<std::string> actual;
  for (const auto& digest : EmbeddedAssetTable().digests("/index.html")) {
    EXPECT_EQ(digest.kind, CspDigest::Kind::Script);
    // 8 characters for the opening quote and "sha256-", 44 of base64 and 1 closing quote make 53.
    EXPECT_EQ(digest.source.size(), 53u);
    actual.push_back(digest.source);
  }
  EXPECT_EQ(actual, expected);
}

// Covers addresses with no path, cutting at whichever of "?" and "#" comes first, and decoding. In
// the last case "%zz" has no hex digits and "%4" is one digit short, so both stay literal.
TEST(AssetRequest, ReducesAnAddressToItsPath) {
  const struct {
    std::string_view address;
    std::string path;
  } cases[] = {
      {"pelvar://localhost", ""},
      {"pelvar://localhost/", ""},
      {"", ""},
      {"pelvar://localhost/index.html/", "/index.html"},
      {"pelvar://localhost/a/b.js?x=/c#d", "/a/b.js"},
      {"pelvar://localhost/a#b?c", "/a"},
      {"pelvar://localhost/assets//", "/assets/"},  // only one trailing "/" is dropped
      {"pelvar://localhost/%C3%A7%20x", "/\xc3\xa7 x"},
      {"pelvar://localhost/%FFa", "/\xef\xbf\xbd" "a"},  // not UTF-8: the replacement character
      {"pelvar://localhost/%zz%4", "/%zz%4"},
  };
  for (const auto& c : cases) EXPECT_EQ(request_path(c.address), c.path) << c.address;
}

// Font bytes under a ".js" path show the signature winning over the extension, and PNG bytes under
// ".svg" show the one exception. Paths without a known extension fall through to "text/html".
TEST(AssetRequest, TypesBySignatureThenByPath) {
  const struct {
    std::string_view path;
    std::string_view bytes;
    std::string_view type;
  } cases[] = {
      {"/assets/a.woff2", "wOF2\x00\x01", "application/font-woff"},
      {"/anything.js", "wOF2\x00\x01", "application/font-woff"},
      {"/logo.svg", "\x89PNG\r\n\x1a\n....", "image/svg+xml"},
      {"/logo.png", "\x89PNG\r\n\x1a\n....", "image/png"},
      {"/index.html", "<!doctype html>", "text/html"},
      {"/assets/index.js", "export {}", "text/javascript"},
      {"/assets/index.css", ":root{}", "text/css"},
      {"/takvim", "<!doctype html>", "text/html"},
      {"", "<!doctype html>", "text/html"},
  };
  for (const auto& c : cases) EXPECT_EQ(content_type_for(c.path, c.bytes), c.type) << c.path;
}

TEST(AssetRequest, AnswersPathsWithTheirFallbacksEndingAtThePageShell) {
  const EmbeddedAssetTable table;
  const auto* shell = first_with_suffix("/index.html");
  const auto* script = first_with_suffix(".js");
  const auto* style = first_with_suffix(".css");
  const auto* font = first_with_suffix(".woff2");
  // Required because the cases below dereference the script unconditionally; style and font are
  // optional and are checked where they are used.
  ASSERT_NE(script, nullptr);

  // The answered entry identifies the expected asset by its digest, since a response does not
  // carry the key it was found under.
  struct Case {
    std::string address;
    const ManifestEntry* answered;
    std::string type;
  };
  std::vector<Case> cases = {
      {"pelvar://localhost/", shell, "text/html"},
      {"pelvar://localhost", shell, "text/html"},
      {"pelvar://localhost/index.html/", shell, "text/html"},
      {"pelvar://localhost/index", shell, "text/html"},  // name + ".html"
      {"pelvar://localhost/kartlar", shell, "text/html"},
      {"pelvar://localhost/assets/", shell, "text/html"},
      {"pelvar://localhost" + script->key + "?v=2#top", script, "text/javascript"},
      {"pelvar://localhost" + script->key + "/", script, "text/javascript"},
      // A missing script is answered with the page shell, typed by the asked path.
      {"pelvar://localhost/assets/missing.js", shell, "text/javascript"},
  };
  // The same key with its first letter percent-encoded.
  const auto slash = script->key.rfind('/');
  // Splits the letter's byte into two hex digits: "i" is 105, so 105 / 16 = 6 and 105 % 16 = 9
  // give "%69". The cast keeps the index from going negative for bytes above 127 where char is
  // signed.
  std::string encoded = script->key.substr(0, slash + 1) + "%" +
                        std::string(1, "0123456789ABCDEF"[static_cast<unsigned char>(script->key[slash + 1]) / 16]) +
                        std::string(1, "0123456789ABCDEF"[static_cast<unsigned char>(script->key[slash + 1]) % 16]) +
                        script->key.substr(slash + 2);
  // Reaches the script only if the path is decoded before the lookup; otherwise the page shell
  // would be returned and the digest would differ.
  cases.push_back({"pelvar://localhost" + encoded, script, "text/javascript"});
  if (style != nullptr) cases.push_back({"pelvar://localhost" + style->key, style, "text/css"});
  if (font != nullptr) cases.push_back({"pelvar://localhost" + font->key, font, "application/font-woff"});

  for (const auto& c : cases) {
    const auto response = answer_asset_request(table, c.address);
    ASSERT_TRUE(response.has_value()) << c.address;
    // Compares content with the manifest's digest, so a fallback to the wrong asset fails here
    // even when its type happens to match.
    EXPECT_EQ(sha256_base64(response->bytes), c.answered->sha256) << c.address;
    EXPECT_EQ(response->content_type, c.type) << c.address;
  }
}

}  // namespace
}  // namespace pelvar::assets

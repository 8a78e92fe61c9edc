/*
 * Checks the bridge decision, the URL opener's refusals, the resolved grants, the glob matcher and
 * the origin rule against tables of literal inputs with exact results. The tests that need
 * permissions share one authority from build_authority(), so they exercise the real catalogue.
 * Bridge decisions are flattened to one string, so a pass, its scope entries and a refusal text
 * are compared alike. The first opener test takes its scope from such a decision, which covers the
 * path from grant to opened address.
 */
#include "config/permissions.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "config/glob.hpp"

namespace pelvar::config {
namespace {

// Built on first use and handed out as const, so no test can change what another sees. If
// build_authority() throws, the exception surfaces inside the test that asked first, not before
// main, and the next call tries again.
const Authority& authority() {
  static const Authority built = build_authority();
  return built;
}

const ShellAddresses kShell{"pelvar", "localhost", {}, ""};
constexpr const char* kLocalPage = "pelvar://localhost/index.html";

// The services of the running host as the bridge sees them; the core services have no
// implementation behind them, so their granted commands end as "not found".
bool registered(std::string_view service, std::string_view command) {
  // The transparent comparators let find and contains take a string_view; with the default ones
  // the calls below would not compile. The table deliberately holds more than is granted: fs
  // read_file and write_file and dialog message are known here, so their refusal must come from
  // the grants and not from this lookup.
  static const std::map<std::string, std::set<std::string, std::less<>>, std::less<>> services = {
      {"sql", {"load", "select", "execute", "close"}},
      {"dialog", {"open", "save", "message"}},
      {"fs", {"read_text_file", "write_text_file", "read_file", "write_file"}},
      {"opener", {"open_url"}}};
  const auto found = services.find(service);
  return found != services.end() && found->second.contains(command);
}

// "pass SERVICE|COMMAND" with the scope entries when there are any, or the refusal text.
std::string describe(const BridgeDecision& decision) {
  // A refusal returns here, so the std::get below meets the one other alternative.
  if (const auto* refusal = std::get_if<Refusal>(&decision)) return refusal->text;
  const auto& passed = std::get<PassedRequest>(decision);
  std::string text = "pass " + passed.service + "|" + passed.command;
  if (!passed.scope.allow.empty()) text += " allow=" + nlohmann::json(passed.scope.allow).dump();
  if (!passed.scope.deny.empty()) text += " deny=" + nlohmann::json(passed.scope.deny).dump();
  return text;
}

// One request and its describe() text. The window value also serves as the web view label.
struct BridgeCase {
  std::string key;
  std::string window;
  std::string page;
  std::string expected;
};

// The refusal text shows which check ended a request. plugin:window|title is granted, gets as far
// as the service lookup and ends as "not found", while plugin:nosuch|thing has no grant and ends
// at the ACL. The bare key greet depends on the origin: "not found" from the local page, "not
// allowed by ACL" from a remote one. Refusals echo the key unchanged, so "execute " with its
// trailing blank leaves two blanks in the message.
TEST(BridgeDecision, DecidesEachRequestInTheDocumentedOrder) {
  const std::vector<BridgeCase> cases = {
      // What the interface itself calls.
      {"plugin:sql|load", "main", kLocalPage, "pass sql|load"},
      {"plugin:sql|select", "main", kLocalPage, "pass sql|select"},
      {"plugin:sql|execute", "main", kLocalPage, "pass sql|execute"},
      {"plugin:sql|close", "main", kLocalPage, "pass sql|close"},
      {"plugin:dialog|open", "main", kLocalPage, "pass dialog|open"},
      {"plugin:dialog|save", "main", kLocalPage, "pass dialog|save"},
      {"plugin:fs|read_text_file", "main", kLocalPage, "pass fs|read_text_file"},
      {"plugin:fs|write_text_file", "main", kLocalPage, "pass fs|write_text_file"},
      {"plugin:opener|open_url", "main", kLocalPage,
       R"(pass opener|open_url allow=[{"url":"https://*"}])"},
      // Keys are compared byte for byte.
      {"plugin:sql|Execute", "main", kLocalPage, "Command plugin:sql|Execute not allowed by ACL"},
      {"plugin:sql|execute ", "main", kLocalPage, "Command plugin:sql|execute  not allowed by ACL"},
      {"plugin:SQL|execute", "main", kLocalPage, "Command plugin:SQL|execute not allowed by ACL"},
      // Registered services, but commands that are not granted.
      {"plugin:fs|read_file", "main", kLocalPage, "Command plugin:fs|read_file not allowed by ACL"},
      {"plugin:fs|write_file", "main", kLocalPage, "Command plugin:fs|write_file not allowed by ACL"},
      {"plugin:dialog|message", "main", kLocalPage, "Command plugin:dialog|message not allowed by ACL"},
      {"plugin:dialog|confirm", "main", kLocalPage, "Command plugin:dialog|confirm not allowed by ACL"},
      {"plugin:opener|open_path", "main", kLocalPage, "Command plugin:opener|open_path not allowed by ACL"},
      // Unknown keys.
      {"plugin:nosuch|thing", "main", kLocalPage, "Command plugin:nosuch|thing not allowed by ACL"},
      {"greet", "main", kLocalPage, "Command greet not found"},
      {"greet", "main", "https://example.com/", "Command greet not allowed by ACL"},
      // Granted, but nothing answers it.
      {"plugin:window|title", "main", kLocalPage, "Command plugin:window|title not found"},
      // Foreign pages, including look-alikes of the asset address and the development server.
      {"plugin:sql|execute", "main", "https://example.com/", "Command plugin:sql|execute not allowed by ACL"},
      {"plugin:sql|load", "main", "http://localhost/index.html", "Command plugin:sql|load not allowed by ACL"},
      {"plugin:sql|load", "main", "pelvar://localhost.example.com/", "Command plugin:sql|load not allowed by ACL"},
      {"plugin:sql|load", "main", "pelvar://localhost@example.com/", "Command plugin:sql|load not allowed by ACL"},
      {"plugin:sql|load", "main", "http://127.0.0.1:1420/", "Command plugin:sql|load not allowed by ACL"},
      {"plugin:nosuch|thing", "main", "https://example.com/", "Command plugin:nosuch|thing not allowed by ACL"},
      // Other windows.
      {"plugin:sql|load", "other", kLocalPage, "Command plugin:sql|load not allowed by ACL"},
      {"plugin:sql|load", "Main", kLocalPage, "Command plugin:sql|load not allowed by ACL"},
      {"plugin:sql|load", "main2", kLocalPage, "Command plugin:sql|load not allowed by ACL"},
  };
  for (const auto& c : cases) {
    // The request holds only views, so the strings of the case must outlive the call; they do, as
    // the table lives until the test ends.
    const BridgeRequest request{c.key, c.window, c.window, c.page};
    EXPECT_EQ(describe(decide_bridge_request(authority(), kShell, request, registered)), c.expected)
        << c.key << " from window " << c.window << " at " << c.page;
  }
}

// The channel-fetch key has no grant in the authority, so its pass can come only from the shell's
// own setting. A further scheme is local whatever its authority, but it must match whole:
// pelvar-ipcx begins with pelvar-ipc and is still remote.
TEST(BridgeDecision, ShellChannelFetchPassesWithoutGrantAndOtherSchemesOfTheShellAreLocal) {
  const ShellAddresses shell{"pelvar", "localhost", {"pelvar-ipc"}, "plugin:channel|fetch"};
  // Widened because registered() knows no channel service.
  const auto lookup = [](std::string_view service, std::string_view command) {
    return (service == "channel" && command == "fetch") || registered(service, command);
  };
  const auto decide = [&](const char* key, const char* page) {
    return describe(decide_bridge_request(authority(), shell, {key, "main", "main", page}, lookup));
  };
  EXPECT_EQ(decide("plugin:channel|fetch", kLocalPage), "pass channel|fetch");
  EXPECT_EQ(decide("plugin:sql|load", "pelvar-ipc://anything/"), "pass sql|load");
  EXPECT_EQ(decide("plugin:sql|load", "pelvar-ipcx://anything/"),
            "Command plugin:sql|load not allowed by ACL");
}

TEST(OpenUrl, OnlyHttpsAddressesWithoutAProgramAreOpened) {
  // If the request were refused, std::get would throw and fail the test here, rather than let the
  // cases run with a wrong scope. The result is held by value because the decision is a temporary.
  const auto passed = std::get<PassedRequest>(decide_bridge_request(
      authority(), kShell, {"plugin:opener|open_url", "main", "main", kLocalPage}, registered));
  // An empty refusal means that the address may be opened.
  struct Case {
    std::string url;
    std::optional<std::string> program;
    std::optional<std::string> refusal;
  };
  const std::vector<Case> cases = {
      {"https://pelvar.app/indir/Pelvar-0.2.0.exe", {}, {}},
      {"https://pelvar.app/a?b=c#d", {}, {}},
      {"http://pelvar.app/x", {}, "Not allowed to open url http://pelvar.app/x"},
      {"HTTPS://pelvar.app/x", {}, "Not allowed to open url HTTPS://pelvar.app/x"},
      {"Https://pelvar.app/x", {}, "Not allowed to open url Https://pelvar.app/x"},
      {" https://pelvar.app/x", {}, "Not allowed to open url  https://pelvar.app/x"},
      {"file:///etc/passwd", {}, "Not allowed to open url file:///etc/passwd"},
      {"javascript:alert(1)", {}, "Not allowed to open url javascript:alert(1)"},
      {"https://pelvar.app/x", "firefox", "Not allowed to open url https://pelvar.app/x with firefox"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(open_url_refusal(passed.scope, c.url, c.program), c.refusal) << c.url;
  }
}

TEST(OpenUrl, DenyEntriesWinAndMalformedEntriesMatchNothing) {
  const shell::ScopeEntries scope{
      {nlohmann::json{{"url", "https://*"}}, nlohmann::json("https://*"), nlohmann::json::object()},
      {nlohmann::json{{"url", "https://evil.*"}}, nlohmann::json{{"url", 42}}}};
  EXPECT_EQ(open_url_refusal(scope, "https://good.example/", std::nullopt), std::nullopt);
  EXPECT_EQ(open_url_refusal(scope, "https://evil.example/", std::nullopt),
            "Not allowed to open url https://evil.example/");
  // Without any allow entry nothing may be opened: refusal is the default.
  EXPECT_EQ(open_url_refusal({}, "https://good.example/", std::nullopt),
            "Not allowed to open url https://good.example/");
}

TEST(Glob, MatchesTheWholeTextCaseSensitively) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"main", "main", true},       {"main", "Main", false},      {"main", "main ", false},
      {"main", "mai", false},       {"m?in", "main", true},       {"m?in", "min", false},
      {"*", "", true},              {"a*b*c", "aXbYc", true},     {"a*b*c", "aXbYcd", false},
      {"https://*", "https://a/b/c", true}, {"https://*", "http://a", false},
      {"?", "ğ", true},             {"??", "ğ", false},           {"*.exe", "a.exe.exe", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(glob_match(c.pattern, c.text), c.matches) << c.pattern << " ~ " << c.text;
  }
}

// Pins the resolved set, so a catalogue change that adds, drops or moves a command must be matched
// by new numbers here. The counts per service add up to 101: 92 from app to window, and 9 for
// dialog, fs, opener and sql.
TEST(ResolvedGrants, AreTheCoreDefaultsAndTheEightNativeCommandsForMainOnly) {
  const auto& granted = authority().granted;
  EXPECT_EQ(granted.size(), 101u);

  std::map<std::string, int> per_service;
  for (const auto& [key, grants] : granted) {
    ASSERT_TRUE(key.starts_with("plugin:")) << key;
    // Cuts out the service name: 7 is the length of "plugin:", and in plugin:sql|load the bar is
    // at 10, so 3 characters from 7 give sql.
    ++per_service[key.substr(7, key.find('|') - 7)];
    // An assertion that leaves the test, because front() on an empty list is undefined.
    ASSERT_EQ(grants.size(), 1u) << key;
    const auto& grant = grants.front();
    EXPECT_FALSE(grant.remote_url_pattern) << key;
    EXPECT_EQ(grant.window_patterns, std::vector<std::string>{"main"}) << key;
    // With no web view patterns in the grant, the window label is what admits main.
    EXPECT_TRUE(grant.webview_patterns.empty()) << key;
    EXPECT_EQ(grant.scope.has_value(), key == "plugin:opener|open_url") << key;
  }
  const std::map<std::string, int> expected = {
      {"app", 8},   {"event", 4},    {"image", 5}, {"menu", 22}, {"path", 8},
      {"resources", 1}, {"tray", 12}, {"webview", 4}, {"window", 28}, {"dialog", 2},
      {"fs", 2},    {"opener", 1},   {"sql", 4}};
  EXPECT_EQ(per_service, expected);

  // The core rows are exactly the core services' default sets.
  for (const auto& [name, manifest] : authority().catalogue) {
    // Shows that each core default is granted; a surplus command would instead upset the fixed
    // counts above. Cutting 5 characters turns core:app into app, the form used in the keys.
    if (!name.starts_with("core:")) continue;
    for (const auto& id : manifest.default_set.permissions) {
      for (const auto& command : manifest.permissions.at(id).allowed_commands) {
        EXPECT_TRUE(granted.contains("plugin:" + name.substr(5) + "|" + command)) << name << " " << id;
      }
    }
  }

  // The grant stores only an id, and at() throws if no scope is filed under it.
  const auto& scope = authority().command_scopes.at(*granted.at("plugin:opener|open_url").front().scope);
  EXPECT_EQ(nlohmann::json(scope.allow), nlohmann::json::parse(R"([{"url":"https://*"}])"));
  EXPECT_TRUE(scope.deny.empty());
  EXPECT_EQ(authority().command_scopes.size(), 1u);
  EXPECT_TRUE(authority().denied.empty());
  EXPECT_TRUE(authority().global_scopes.empty());
  EXPECT_FALSE(authority().host_commands_under_permission);
}

TEST(RequestOrigin, IsLocalOnlyForTheShellsOwnAddresses) {
  const ShellAddresses shell{"pelvar", "localhost", {"pelvar-ipc"}, ""};
  const std::vector<std::pair<std::string, bool>> cases = {
      {"pelvar://localhost/index.html", true},  {"pelvar://localhost", true},
      {"PELVAR://localhost/", true},            {"pelvar-ipc://x/", true},
      {"pelvar://localhost:8080/", false},      {"pelvar://LOCALHOST/", false},
      {"http://localhost/", false},             {"about:blank", false},
      {"", false},                              {"https://example.com/pelvar://localhost/", false},
  };
  for (const auto& [url, local] : cases) {
    const auto origin = request_origin(url, shell);
    EXPECT_EQ(origin.is_local(), local) << url;
    if (!local) {
      // The URL is kept as given, even when it has no usable scheme.
      EXPECT_EQ(origin.remote_url, url);
    }
  }
}

}  // namespace
}  // namespace pelvar::config

/*
 * Sends one request per row through the opener with a launcher that only records, then compares
 * each refusal text and the full list of opened addresses. The list is what shows that a refused
 * address never reached the launcher.
 */
#include "services/opener/opener_service.hpp"

#include <gtest/gtest.h>

#include "services/testing.hpp"

namespace pelvar::services {
namespace {

using nlohmann::json;
using shell::InvokeResponse;

class RecordingLauncher final : public UrlLauncher {
 public:
  // Keeps a reference to the test's vector, which must outlive the launcher; the test can still
  // read it after the opener has taken the launcher over.
  explicit RecordingLauncher(std::vector<std::string>& opened) : opened_(opened) {}
  void launch(std::string url, std::function<void(Error)> done) override {
    opened_.push_back(std::move(url));
    done(std::nullopt);
  }

 private:
  std::vector<std::string>& opened_;
};

TEST(OpenerService, OpensOnlyWhatTheGrantedScopeAllows) {
  std::vector<std::string> opened;
  OpenerService opener(std::make_unique<RecordingLauncher>(opened));
  const shell::ScopeEntries https_only{{json{{"url", "https://*"}}}, {}};
  const struct {
    json args;
    shell::ScopeEntries scope;
    std::string refusal;  // empty: opened
  } cases[] = {
      {{{"url", "https://pelvar.app/indir/0.2.0"}}, https_only, ""},
      {{{"url", "http://pelvar.app/indir"}}, https_only, "Not allowed to open url http://pelvar.app/indir"},
      {{{"url", "HTTPS://pelvar.app/"}}, https_only, "Not allowed to open url HTTPS://pelvar.app/"},
      {{{"url", "https://pelvar.app/"}, {"with", "firefox"}}, https_only,
       "Not allowed to open url https://pelvar.app/ with firefox"},
      {{{"url", "https://pelvar.app/"}}, {}, "Not allowed to open url https://pelvar.app/"},
      {{{"url", "https://pelvar.app/"}, {"with", 1}}, https_only, "invalid argument with: expected a text"},
      {{{"url", "https://pelvar.app/"}, {"with", json::array({"firefox"})}}, https_only,
       "invalid argument with: expected a text"},
      {{{"url", "https://pelvar.app/"}, {"with", json::object()}}, https_only, "invalid argument with: expected a text"},
      {{{"url", "https://pelvar.app/?with=null"}, {"with", nullptr}}, https_only, ""},
  };
  // A `with` of the wrong type gives the argument error before the scope is consulted; a null one
  // counts as absent, so the last row opens.
  for (const auto& c : cases) {
    shell::InvokeRequest request;
    request.command = "open_url";
    request.args = c.args;
    request.scope = c.scope;
    const InvokeResponse answer = testing::call(opener, std::move(request));
    EXPECT_EQ(answer.error, c.refusal) << c.args.dump();
  }
  // Two of the nine rows open, in row order.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://pelvar.app/indir/0.2.0", "https://pelvar.app/?with=null"}));
}

}  // namespace
}  // namespace pelvar::services

// The bridge's wire format: which posted messages are taken, what they carry, and the reply
// envelopes the page script turns into a resolved value, bytes or a plain rejection text.
#include <gtest/gtest.h>

#include "shell/bridge_protocol.hpp"

namespace pelvar::shell {
namespace {

using nlohmann::json;

TEST(BridgeProtocol, InvokeKeysAreFreshAndBakedIntoThePageScript) {
  const std::string a = draw_invoke_key();
  const std::string b = draw_invoke_key();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
  const std::string script = bridge_page_script(a);
  EXPECT_NE(script.find("\"" + a + "\""), std::string::npos);
  EXPECT_NE(script.find("__PELVAR_BRIDGE__"), std::string::npos);
  EXPECT_NE(script.find("Object.freeze"), std::string::npos);
}

TEST(BridgeProtocol, TakesOnlyWellFormedMessages) {
  const struct {
    std::string_view text;
    bool taken;
  } cases[] = {
      {R"({"key":"k","cmd":"plugin:sql|load","args":{"db":"sqlite:pelvar.db"}})", true},
      {R"({"key":"k","cmd":"plugin:sql|load"})", true},
      {R"({"key":"k","cmd":"plugin:fs|write_text_file","body":"aGk=","headers":{"path":"%2Ftmp%2Fa"}})", true},
      {R"({"cmd":"plugin:sql|load","args":{}})", false},
      {R"({"key":1,"cmd":"plugin:sql|load"})", false},
      {R"({"key":"k","cmd":["plugin:sql|load"]})", false},
      {R"({"key":"k","cmd":"c","body":"not base64!"})", false},
      {R"({"key":"k","cmd":"c","body":"aGk=","headers":{"path":1}})", false},
      {R"({"key":"k","cmd":"c","body":"aGk=","headers":"x"})", false},
      {R"(["k","c"])", false},
      {R"({"key":"k",)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_bridge_message(c.text).has_value(), c.taken) << c.text;
}

TEST(BridgeProtocol, CarriesArgumentsOrRawBodyWithHeaders) {
  const auto json_message = parse_bridge_message(R"({"key":"k","cmd":"plugin:sql|execute","args":{"values":[1,"a"]}})");
  ASSERT_TRUE(json_message);
  EXPECT_EQ(json_message->key, "k");
  EXPECT_EQ(json_message->command_key, "plugin:sql|execute");
  EXPECT_EQ(json_message->args, json::parse(R"({"values":[1,"a"]})"));
  EXPECT_FALSE(json_message->has_raw_body);

  const auto body_message = parse_bridge_message(
      R"({"key":"k","cmd":"plugin:fs|write_text_file","body":"AP/DpwA=","headers":{"path":"%2Fa","options":"{}"}})");
  ASSERT_TRUE(body_message);
  EXPECT_TRUE(body_message->has_raw_body);
  EXPECT_EQ(body_message->raw_body, std::string("\x00\xff\xc3\xa7\x00", 5));
  EXPECT_EQ(body_message->headers, (std::map<std::string, std::string>{{"path", "%2Fa"}, {"options", "{}"}}));
  EXPECT_EQ(body_message->args, json::object());
}

TEST(BridgeProtocol, WrapsEveryAnswerInAnEnvelope) {
  const struct {
    InvokeResponse response;
    json envelope;
  } cases[] = {
      {InvokeResponse::json(json{{"rowsAffected", 1}}), json::parse(R"({"ok":true,"value":{"rowsAffected":1}})")},
      {InvokeResponse::json(nullptr), json::parse(R"({"ok":true,"value":null})")},
      {InvokeResponse::raw(std::string("\x00\xff", 2)), json::parse(R"({"ok":true,"bytes":"AP8="})")},
      {InvokeResponse::fail("Command plugin:fs|read_file not allowed by ACL"),
       json::parse(R"({"ok":false,"error":"Command plugin:fs|read_file not allowed by ACL"})")},
      // A failure text with broken UTF-8 still reaches the page, repaired.
      {InvokeResponse::fail("bad \xff path"), json::parse("{\"ok\":false,\"error\":\"bad \xef\xbf\xbd path\"}")},
  };
  for (const auto& c : cases) EXPECT_EQ(json::parse(reply_envelope(c.response)), c.envelope) << c.envelope.dump();
}

}  // namespace
}  // namespace pelvar::shell

// The bridge's wire format: which posted messages are taken, what they carry, and the reply
// envelopes the page script turns into a resolved value, bytes or a plain rejection text.
#include <gtest/gtest.h>

#include <limits>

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

// The page posts objects; each case is the JavaScript expression of what arrives.
class PostedMessages : public ::testing::Test {
 protected:
  ~PostedMessages() override { g_object_unref(context_); }

  JSCValue* evaluate(std::string_view source) {
    JSCValue* value = jsc_context_evaluate(context_, std::string(source).c_str(), -1);
    EXPECT_EQ(jsc_context_get_exception(context_), nullptr) << source;
    return value;
  }
  std::optional<BridgeMessage> read(std::string_view source) {
    JSCValue* value = evaluate(source);
    auto message = read_bridge_message(value);
    g_object_unref(value);
    return message;
  }
  std::optional<json> convert(std::string_view source) {
    JSCValue* value = evaluate(source);
    auto converted = json_from_js(value);
    g_object_unref(value);
    return converted;
  }

  JSCContext* context_ = jsc_context_new();
};

TEST_F(PostedMessages, TakesOnlyWellFormedMessages) {
  const struct {
    std::string_view source;
    bool taken;
  } cases[] = {
      {R"(({key: "k", cmd: "plugin:sql|load", args: {db: "sqlite:pelvar.db"}}))", true},
      {R"(({key: "k", cmd: "plugin:sql|load"}))", true},
      {R"(({key: "k", cmd: "plugin:fs|write_text_file", body: "aGk=", headers: {path: "%2Ftmp%2Fa"}}))", true},
      {R"(({cmd: "plugin:sql|load", args: {}}))", false},
      {R"(({key: 1, cmd: "plugin:sql|load"}))", false},
      {R"(({key: "k", cmd: ["plugin:sql|load"]}))", false},
      {R"(({key: "k", cmd: "c", body: "not base64!"}))", false},
      {R"(({key: "k", cmd: "c", body: "aGk=", headers: {path: 1}}))", false},
      {R"(({key: "k", cmd: "c", body: "aGk=", headers: "x"}))", false},
      {R"(({key: "k", cmd: "c", body: null}))", false},
      {R"(["k", "c"])", false},
      {R"('{"key":"k","cmd":"c"}')", false},  // the message as JSON text is not taken
      {R"("")", false},
      {"null", false},
      // A lone surrogate would be cut off silently by the UTF-8 conversion.
      {R"(({key: "k\uD800", cmd: "c"}))", false},
      {R"(({key: "k", cmd: "c", args: {values: ["payload \uDC00 end"]}}))", false},
      {R"(({key: "k", cmd: "c", body: "aGk=", headers: {path: "\uD800"}}))", false},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.source).has_value(), c.taken) << c.source;
}

TEST_F(PostedMessages, CarriesArgumentsOrRawBodyWithHeaders) {
  const auto json_message = read(R"(({key: "k", cmd: "plugin:sql|execute", args: {values: [1, "a"]}}))");
  ASSERT_TRUE(json_message);
  EXPECT_EQ(json_message->key, "k");
  EXPECT_EQ(json_message->command_key, "plugin:sql|execute");
  EXPECT_EQ(json_message->args, json::parse(R"({"values":[1,"a"]})"));
  EXPECT_FALSE(json_message->has_raw_body);

  const auto body_message =
      read(R"(({key: "k", cmd: "plugin:fs|write_text_file", body: "AP/DpwA=", headers: {path: "%2Fa", options: "{}"}}))");
  ASSERT_TRUE(body_message);
  EXPECT_TRUE(body_message->has_raw_body);
  EXPECT_EQ(body_message->raw_body, std::string("\x00\xff\xc3\xa7\x00", 5));
  EXPECT_EQ(body_message->headers, (std::map<std::string, std::string>{{"path", "%2Fa"}, {"options", "{}"}}));
  EXPECT_EQ(body_message->args, json::object());
}

// What the host receives is what JSON.stringify of the same arguments would have told it.
TEST_F(PostedMessages, ConvertsArgumentsAsJsonWouldCarryThem) {
  const struct {
    std::string_view source;
    json expected;
  } cases[] = {
      {R"(({a: undefined, b: [1, , undefined], c: null, d: true}))", json::parse(R"({"b":[1,null,null],"c":null,"d":true})")},
      {R"("ş ı 😀 \u0000 end")", json("\xc5\x9f \xc4\xb1 \xf0\x9f\x98\x80 " + std::string(1, '\0') + " end")},
      {"1.5", json(1.5)},
      {"-0", json(0u)},
      {"2 ** 63", json(9223372036854775808u)},
      {"-(2 ** 63)", json(std::numeric_limits<std::int64_t>::min())},
      {"2 ** 64", json(18446744073709551616.0)},
      {"1e400", json(nullptr)},
      {"NaN", json(nullptr)},
  };
  for (const auto& c : cases) {
    const auto converted = convert(c.source);
    ASSERT_TRUE(converted) << c.source;
    EXPECT_EQ(*converted, c.expected) << c.source;
    EXPECT_EQ(converted->type(), c.expected.type()) << c.source;
  }
}

TEST_F(PostedMessages, RefusesArgumentsTooDeepOrTooLargeToWalk) {
  const auto nested = [](int levels) {
    return "(function () { var a = 0; for (var i = 0; i < " + std::to_string(levels) + "; i++) a = [a]; return a; })()";
  };
  EXPECT_TRUE(convert(nested(kMaxArgsDepth)));
  EXPECT_FALSE(convert(nested(kMaxArgsDepth + 1)));
  EXPECT_FALSE(convert("(function () { var o = {}; o.self = o; return o; })()"));
  EXPECT_FALSE(convert("(function () { var a = []; a.length = 4294967295; return a; })()"));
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

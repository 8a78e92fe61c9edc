// The bridge's wire format: which request bodies are taken, what they carry, and the reply
// envelopes the page script turns into a resolved value, bytes or a plain rejection text.
#include <gtest/gtest.h>

#include <zlib.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shell/bridge_protocol.hpp"

namespace pelvar::shell {
namespace {

using nlohmann::json;

// Exercises the bridge's framing in both directions without running a page. Request bodies are
// built by hand as line, line feed and tail and given to the readers, while answers from
// `reply_envelope` are joined, split at their first line feed and compared part by part. `framed`
// and `nested` build input, `taken` tells a body that was read from a refusal, and `records` and
// `inflate_piece` serve the large deflated answers. The tests share no state and can run in any
// order. Some expected refusals spell out a limit in digits, so they have to change together with
// the constants in the header.
TEST(BridgeProtocol, InvokeKeysAreFreshAndBakedIntoThePageScript) {
  const std::string a = draw_invoke_key();
  const std::string b = draw_invoke_key();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
  const std::string script = bridge_page_script(a, "pelvar://localhost/.pelvar/invoke");
  // The key is sought with its quotes, so it must stand in the script as a whole string literal.
  // The script is only searched as text here, not run.
  EXPECT_NE(script.find("\"" + a + "\""), std::string::npos);
  EXPECT_NE(script.find("__PELVAR_BRIDGE__"), std::string::npos);
  EXPECT_NE(script.find("Object.freeze"), std::string::npos);
  EXPECT_NE(script.find("\"pelvar://localhost/.pelvar/invoke\""), std::string::npos);
}

// A body as the page script frames JSON arguments: the line, a line feed, the long texts.
std::string framed(std::string_view line, std::initializer_list<std::string_view> texts = {}) {
  std::string body(line);
  // The line feed is added even when there are no texts: a body without one is refused as having
  // no JSON line.
  body += '\n';
  for (auto text : texts) body += text;
  return body;
}

// Only the brackets count as levels, not the number inside them: nested(2) gives "[[0]]".
std::string nested(int levels) {
  return std::string(static_cast<std::size_t>(levels), '[') + "0" + std::string(static_cast<std::size_t>(levels), ']');
}

// Null for a refusal. The pointer leads into the variant passed in, so with a temporary it may be
// used only within the same full expression.
const BridgeBody* taken(const std::variant<BridgeBody, BodyRefusal>& read) { return std::get_if<BridgeBody>(&read); }

// A text's size is its length in the page (UTF-16 units): one for "ç" (2 bytes) and "€" (3 bytes),
// two for "😀" (4 bytes).
TEST(BridgeBody, PutsLongTextsBackWhereThePageTookThemOut) {
  // 3012 bytes but 3011 UTF-16 units, because "ç" takes two bytes and one unit; hence the size() -
  // 1 in the case below. The quotes and the NUL show that a text in the tail needs no escaping.
  const std::string payload = "{\"q\":\"\xc3\xa7\"," + std::string(3000, 'x') + std::string(1, '\0') + "}";
  // 1 + 20 + 2 = 23 units in 27 bytes. The case that uses it refers to its texts in the order 2,
  // 0, 1, so placeholders must be resolved by index and not by where they appear.
  const std::string wide = "\xe2\x82\xac" + std::string(20, 'y') + "\xf0\x9f\x98\x80";
  const struct {
    std::string body;
    json args;
  } cases[] = {
      {framed(R"({"texts":[],"args":{"db":"sqlite:pelvar.db","values":[1,-2,1.5,null,true]}})"),
       json::parse(R"({"db":"sqlite:pelvar.db","values":[1,-2,1.5,null,true]})")},
      {framed(R"({"texts":[)" + std::to_string(payload.size() - 1) + R"(,2],"args":{"values":["\u00000",["\u00001"]]}})",
              {payload, "ab"}),
       json{{"values", json::array({payload, json::array({"ab"})})}}},
      {framed(R"({"texts":[23,3,23],"args":["\u00002","\u00000","\u00001"]})", {wide, "\xc3\xa7\xc3\xa7\xc3\xa7", wide}),
       json::array({wide, wide, "\xc3\xa7\xc3\xa7\xc3\xa7"})},
      // A short text that begins with U+0000 arrives with one more in front.
      {framed(R"({"texts":[],"args":["\u0000\u00000","\u0000\u0000"]})"),
       json::array({std::string("\0" "0", 2), std::string(1, '\0')})},
      {framed(R"({"texts":[],"args":{}})"), json::object()},
  };
  for (const auto& c : cases) {
    const auto read = read_bridge_body(c.body);
    // The message's operands are evaluated only when the assertion fails, so
    // `std::get<BodyRefusal>` does not throw for a body that was read.
    ASSERT_TRUE(taken(read)) << c.body.substr(0, 80) << ": " << std::get<BodyRefusal>(read).reason;
    EXPECT_EQ(taken(read)->args, c.args);
    EXPECT_FALSE(taken(read)->has_raw_body);
  }
}

// A tail that came in parts reads as the same body in one piece, whether the final body holds
// only its line or the start of the tail too.
TEST(BridgeBody, ReadsATailThatCameApartAsTheBodyInOnePiece) {
  const std::string text = "\xc3\xa7" + std::string(3000, 'x') + "\xf0\x9f\x98\x80";  // 3003 units
  // The arguments name the texts in reverse of their order in the tail, so the expected array
  // begins with the long text.
  const std::string line = R"({"texts":[3,3003],"args":["\u00001","\u00000"]})";
  const std::string whole = framed(line, {"abc", text});
  const json args = json::array({text, "abc"});
  ASSERT_TRUE(taken(read_bridge_body(whole)));
  EXPECT_EQ(taken(read_bridge_body(whole))->args, args);
  // The cuts count bytes of the tail: 0 leaves only the line and its line feed in the body, 2
  // falls inside "abc", 3 between the two texts, 4 between the two bytes of "ç", and 3000 inside
  // the run of x. The join may thus fall anywhere, even within a character.
  for (const std::size_t cut : {0, 2, 3, 4, 3000}) {
    // The 1 is the line feed, which must stay with the line in the body.
    const std::size_t at = line.size() + 1 + cut;
    const auto read = read_bridge_body(whole.substr(0, at), whole.substr(at));
    ASSERT_TRUE(taken(read)) << cut << ": " << std::get<BodyRefusal>(read).reason;
    EXPECT_EQ(taken(read)->args, args) << cut;
  }
  // The tail itself begins with a line feed, which must remain data and not be taken for the end
  // of the line. The literal is split so that "\x00" does not swallow the "b" as another hex
  // digit, and the length 7 keeps the NUL from ending the string.
  const auto raw = read_bridge_body(framed(R"({"headers":{}})"), std::string("\n\x00" "bytes", 7));
  ASSERT_TRUE(taken(raw));
  EXPECT_EQ(taken(raw)->raw_body, std::string("\n\x00" "bytes", 7));
  // The size check covers a tail handed over apart as well: a text of 2 units leaves one of the
  // three bytes over.
  const auto longer = read_bridge_body(framed(R"({"texts":[2],"args":["\u00000"]})"), "abc");
  ASSERT_FALSE(taken(longer));
  EXPECT_EQ(std::get<BodyRefusal>(longer).reason, "the body is longer than its texts");
}

TEST(BridgeBody, CarriesRawBytesWithTheirHeaders) {
  // Raw bytes are not checked as text: 0xFF is never valid UTF-8, and the line feed and NULs
  // inside must survive too.
  const std::string bytes("\x00\xff\xc3\xa7\n\x00", 6);
  const auto read = read_bridge_body(framed(R"({"headers":{"path":"%2Fa","options":"{}"}})", {bytes}));
  ASSERT_TRUE(taken(read));
  EXPECT_TRUE(taken(read)->has_raw_body);
  EXPECT_EQ(taken(read)->raw_body, bytes);
  // Header values arrive as they were sent: "%2Fa" is not percent-decoded and "{}" stays a text.
  EXPECT_EQ(taken(read)->headers, (std::map<std::string, std::string>{{"path", "%2Fa"}, {"options", "{}"}}));
  EXPECT_EQ(taken(read)->args, json::object());
}

// Whatever the bytes, the reader answers at once with a refusal instead of building a value it
// cannot hold or walk.
TEST(BridgeBody, RefusesWhatItCannotReadWithinLimits) {
  // The loop runs to kMaxArgsValues inclusive, which makes 1048577 zeros, one more than the limit
  // even before the array itself is counted.
  const std::string many_values = "[" + [] {
    std::string items;
    for (std::size_t i = 0; i <= kMaxArgsValues; ++i) items += i == 0 ? "0" : ",0";
    return items;
  }() + "]";
  const struct {
    std::string body;
    // A fragment that the refusal's reason must contain, not necessarily all of it.
    std::string_view reason;
  } cases[] = {
      {"", "the body has no JSON line"},
      {R"({"texts":[],"args":{}})", "the body has no JSON line"},
      {std::string(kMaxLineBytes + 1, ' ') + "\n", "the JSON line is too long"},
      {framed(R"({"texts":[],"args":)" + nested(kMaxArgsDepth + 1) + "}"), "nesting deeper than 64 levels"},
      {framed(R"({"texts":[],"args":)" + many_values + "}"), "more than 1048576 values"},
      {framed(R"({"texts":[],"args":{"a":)"), "not well-formed JSON"},
      {framed(R"(["texts","args"])"), "not well-formed JSON"},
      {framed(R"({"texts":[],"args":["\ud800 payload"]})"), "lone surrogate"},
      {framed("{\"texts\":[],\"args\":[\"\xff\"]}"), "not well-formed JSON"},
      {framed(R"({"texts":[]})"), "the arguments are missing"},
      {framed(R"({"args":["\u00000"]})", {"abc"}), "the texts' sizes are missing"},
      {framed(R"({"texts":[4],"args":["\u00000"]})", {"abc"}), "a text's size does not fit the body"},
      {framed(R"({"texts":[-1],"args":["\u00000"]})", {"abc"}), "a text's size does not fit the body"},
      {framed(R"({"texts":[2],"args":["\u00000"]})", {"abc"}), "the body is longer than its texts"},
      {framed(R"({"texts":[1],"args":["\u00000"]})", {"\xff"}), "a text is not valid UTF-8"},
      {framed(R"({"texts":[1],"args":["\u00000"]})", {"\xed\xa0\x80"}), "a text is not valid UTF-8"},
      {framed(R"({"texts":[1],"args":["\u00000"]})", {"\xc3("}), "a text is not valid UTF-8"},
      {framed(R"({"texts":[1,1],"args":["\u00000","\u00001"]})", {"\xf0\x9f\x98\x80"}), "a text's size does not fit the body"},
      {framed(R"({"texts":[2],"args":["\u00000"]})", {"\xc3\xa7"}), "a text's size does not fit the body"},
      {framed(R"({"texts":[1],"args":["\u00001"]})", {"a"}), "a placeholder without its text"},
      {framed(R"({"texts":[1],"args":["\u00000","\u00000"]})", {"a"}), "a placeholder without its text"},
      {framed(R"({"texts":[1],"args":["\u0000x"]})", {"a"}), "a placeholder without its text"},
      {framed(R"({"texts":[1],"args":[]})", {"a"}), "a text that no argument refers to"},
      {framed(R"({"headers":{"path":1}})", {"a"}), "the header path is not a text"},
      {framed(R"({"headers":"path"})", {"a"}), "the headers are not an object"},
  };
  for (const auto& c : cases) {
    const auto read = read_bridge_body(c.body);
    ASSERT_FALSE(taken(read)) << c.body.substr(0, 80);
    EXPECT_NE(std::get<BodyRefusal>(read).reason.find(c.reason), std::string::npos)
        << c.body.substr(0, 80) << ": " << std::get<BodyRefusal>(read).reason;
  }
  // The deepest arguments still taken.
  EXPECT_TRUE(taken(read_bridge_body(framed(R"({"texts":[],"args":)" + nested(kMaxArgsDepth) + "}"))));
}

TEST(BridgeBody, ReadsTheWholeStreamUpToItsLimit) {
  // The lambda captures this by reference, so each read uses the room set last; the reads after
  // the loop therefore run with kPartBodyRoom.
  std::size_t room = kFirstBodyRoom;
  const auto read = [&room](const std::string& bytes, std::size_t limit) {
    GBytes* held = g_bytes_new(bytes.data(), bytes.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(held);
    // The stream holds its own reference to the bytes, so this one can be dropped before reading.
    // The stream itself is released only once the read is over.
    g_bytes_unref(held);
    auto out = read_body_stream(stream, limit, room);
    g_object_unref(stream);
    return out;
  };
  // Sizes on either side of the reader's steps of room (64 KiB, growing fourfold, or a part's
  // room) and of its reads (1 MiB each), and far past them.
  for (const std::size_t first : {kFirstBodyRoom, kPartBodyRoom}) {
    room = first;
    for (const std::size_t size : {std::size_t{1}, std::size_t{65535}, std::size_t{65536}, std::size_t{65537},
                                   std::size_t{262144}, (std::size_t{1} << 20) + 1, kPartBodyRoom, std::size_t{9} << 20}) {
      std::string bytes(size, 'x');
      // Distinct bytes at both ends reveal a lost or shifted first or last byte, which a run of
      // equal bytes would hide. At size 1 both writes hit the same byte and "y" remains.
      bytes.front() = 'a';
      bytes.back() = 'y';
      // A body of exactly `limit` bytes is still taken; one byte over is refused, even for a body
      // of one byte with a limit of 0.
      EXPECT_EQ(std::get<std::string>(read(bytes, size)), bytes) << size;
      EXPECT_EQ(std::get<std::string>(read(bytes, size + 1)), bytes) << size;
      EXPECT_TRUE(std::holds_alternative<BodyRefusal>(read(bytes, size - 1))) << size;
    }
  }
  const std::string big(std::size_t{9} << 20, 'x');
  // The limit is named in whole MiB, rounded down: 9 MiB less one byte reads as 8 MiB.
  EXPECT_EQ(std::get<BodyRefusal>(read(big, big.size() - 1)).reason, "the request is larger than 8 MiB");
  // Nothing to read is a body too, not a refusal: an empty stream passes even a limit of 0, and a
  // null stream gives the same empty text.
  EXPECT_EQ(std::get<std::string>(read("", 0)), "");
  EXPECT_EQ(std::get<std::string>(read_body_stream(nullptr)), "");
}

TEST(BridgeProtocol, DecodesTheCommandKeyEveryCharacterIntact) {
  // %3A becomes ":", %7C becomes "|" and %20 a trailing space that must not be trimmed. Characters
  // sent without encoding pass unchanged, as the next check shows.
  EXPECT_EQ(decode_command_header("plugin%3Asql%7Cexecute%20"), "plugin:sql|execute ");
  EXPECT_EQ(decode_command_header("plugin:sql|load"), "plugin:sql|load");
  EXPECT_EQ(decode_command_header("%C3%A7"), "\xc3\xa7");
  EXPECT_FALSE(decode_command_header(nullptr));
  // An escape cut short after one hex digit refuses the whole value instead of being passed on
  // literally.
  EXPECT_FALSE(decode_command_header("plugin%3"));
  EXPECT_FALSE(decode_command_header("a%00b"));
}

TEST(BridgeProtocol, FramesEveryAnswerAsTheRequestsAre) {
  // At 2008 characters this is over kLongTextChars, so it belongs in the tail with a placeholder
  // in its row. The one-character NUL text beside it stays in the line and gets a second NUL in
  // front, which keeps it from reading as a placeholder.
  const std::string payload = "{\"a\":\"" + std::string(2000, 'y') + "\"}";
  const struct {
    InvokeResponse response;
    json line;
    std::string tail;
  } cases[] = {
      {InvokeResponse::json(json{{"rowsAffected", 1}}), json::parse(R"({"ok":true,"texts":[],"value":{"rowsAffected":1}})"), ""},
      {InvokeResponse::json(nullptr), json::parse(R"({"ok":true,"texts":[],"value":null})"), ""},
      // A stored payload crosses as it is, beside the line.
      {InvokeResponse::json(json::array({{{"payload", payload}, {"n", std::string(1, '\0')}}})),
       json{{"ok", true}, {"texts", {payload.size()}}, {"value", json::array({{{"payload", std::string(1, '\0') + "0"}, {"n", std::string(2, '\0')}}})}},
       payload},
      {InvokeResponse::raw(std::string("\x00\xff\n", 3)), json::parse(R"({"ok":true,"bytes":3})"), std::string("\x00\xff\n", 3)},
      {InvokeResponse::fail("Command plugin:fs|read_file not allowed by ACL"),
       json::parse(R"({"ok":false,"error":"Command plugin:fs|read_file not allowed by ACL"})"), ""},
      // A failure text with broken UTF-8 still reaches the page, repaired.
      {InvokeResponse::fail("bad \xff path"), json::parse("{\"ok\":false,\"error\":\"bad \xef\xbf\xbd path\"}"), ""},
  };
  for (const auto& c : cases) {
    // Framed ahead, the answer is sent exactly as it would have been framed when sent.
    EXPECT_EQ(reply_envelope(frame_ahead(c.response)), reply_envelope(c.response)) << c.line.dump();
    std::string framed;
    // Only the joined bytes are compared with the case, so where the answer is split into pieces
    // stays open here.
    for (const auto& piece : reply_envelope(c.response)) framed += piece;
    // The first line feed ends the line, since JSON text escapes those inside its strings; the raw
    // case has another one in its tail.
    const std::size_t end = framed.find('\n');
    ASSERT_NE(end, std::string::npos);
    // Comparing parsed values keeps the order of the keys out of the test.
    EXPECT_EQ(json::parse(framed.substr(0, end)), c.line) << c.line.dump();
    EXPECT_EQ(framed.substr(end + 1), c.tail) << c.line.dump();
  }
}

// One raw-deflated piece inflated, as the page's DecompressionStream("deflate-raw") does.
std::string inflate_piece(std::string_view piece) {
  z_stream stream{};
  // Negative window bits select raw deflate, without zlib's header and checksum. The zeroed stream
  // makes zlib use its own allocator.
  EXPECT_EQ(inflateInit2(&stream, -MAX_WBITS), Z_OK);
  // One byte more than a piece may hold, so a piece that is one byte too long still inflates and
  // is then caught by the caller's size check.
  std::string out(kDeflatedAnswerBytes + 1, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
  stream.avail_in = static_cast<uInt>(piece.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  // No input may be left: the size given for a piece must cover exactly one deflate stream.
  EXPECT_EQ(stream.avail_in, 0u);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

// Text that deflate cannot shrink to nothing: numbered records with Turkish letters.
std::string records(std::size_t bytes, char tag) {
  std::string text;
  for (std::size_t i = 0; text.size() < bytes; ++i) text += "{\"id\":\"" + std::string(1, tag) + std::to_string(i * 7919 % 100003) + "\",\"ad\":\"Ã§ÄÅ\"},";
  // The loop overshoots by part of a record; trimming gives the exact byte count on which the
  // threshold cases depend.
  text.resize(bytes);  // a cut character is still only bytes to carry
  return text;
}

TEST(BridgeProtocol, DeflatesTheLongTextsOfALargeAnswerInPieces) {
  const std::size_t piece = kDeflatedAnswerBytes;
  const struct {
    std::vector<std::string> texts;
    bool deflated;
  } cases[] = {
      {{records(piece, 'a')}, false},  // exactly the threshold: carried as it is
      {{records(piece + 1, 'b')}, true},
      // Several texts, the pieces cut across them.
      {{records(piece / 2 + 3, 'c'), std::string(2000, 'x'), records(piece + piece / 3, 'd')}, true},
      // A four-byte character across the first cut, which moves to its first byte.
      {{std::string(piece - 1, 'a') + "\xF0\x9F\x98\x80" + records(piece, 'e')}, true},
  };
  // The third case holds 7691560 bytes, so its first piece spans all three texts and the second
  // lies in the last one. In the fourth the cut at `piece` falls on the emoji's second byte and
  // moves back one, leaving a first piece of piece - 1 bytes.
  for (const auto& c : cases) {
    json rows = json::array();
    std::string joined;
    std::vector<std::size_t> sizes;
    for (const auto& text : c.texts) {
      rows.push_back({{"payload", text}});
      joined += text;
      // Sizes in an answer count bytes, unlike those in a request: the emoji adds 4 here, where a
      // request would count 2.
      sizes.push_back(text.size());
    }
    const std::vector<std::string> sent = reply_envelope(InvokeResponse::json(rows));
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print megabytes of text on failure.
    EXPECT_TRUE(reply_envelope(frame_ahead(InvokeResponse::json(rows))) == sent) << "framed ahead, the answer differs";
    std::string framed;
    for (const auto& part : sent) framed += part;
    const std::size_t end = framed.find('\n');
    ASSERT_NE(end, std::string::npos);
    const json line = json::parse(framed.substr(0, end));
    EXPECT_EQ(line["texts"], json(sizes));
    EXPECT_EQ(line["value"][0]["payload"], std::string(1, '\0') + "0");
    const std::string tail = framed.substr(end + 1);
    ASSERT_EQ(line.contains("deflated"), c.deflated) << joined.size();
    if (!c.deflated) {
      EXPECT_EQ(tail, joined);
      continue;
    }
    std::string inflated;
    std::size_t at = 0;
    const auto& deflated = line["deflated"];
    // The number of pieces is the total divided by `piece`, rounded up: piece + 1 bytes give 2.
    // The few bytes a cut moves back do not change the count for these totals.
    ASSERT_EQ(deflated.size(), (joined.size() + piece - 1) / piece);
    ASSERT_EQ(line["inflated"].size(), deflated.size());
    for (std::size_t i = 0; i < deflated.size(); ++i) {
      const auto size = deflated[i].get<std::size_t>();
      // Checked before slicing, so a wrong size fails here and not as a silently shortened view.
      ASSERT_LE(at + size, tail.size());
      const std::string part = inflate_piece(std::string_view(tail).substr(at, size));
      EXPECT_EQ(part.size(), line["inflated"][i].get<std::size_t>()) << "piece " << i;
      // Every piece but the last ends at most three bytes short, before a character's first byte.
      const std::size_t end = inflated.size() + part.size();
      EXPECT_LE(part.size(), piece) << "piece " << i;
      // The last piece is left out: it holds whatever remains and has no byte after it to look at.
      if (end < joined.size()) {
        EXPECT_GE(part.size() + 3, piece) << "piece " << i;
        // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 for
        // them; the emoji's first byte 0xF0 gives 0xC0 and may start a piece.
        EXPECT_NE(static_cast<unsigned char>(joined[end]) & 0xC0, 0x80) << "piece " << i;
      }
      inflated += part;
      at += size;
    }
    // The pieces must use up the tail, with no stray bytes after the last one.
    EXPECT_EQ(at, tail.size());
    EXPECT_LT(tail.size(), joined.size() / 4);
    EXPECT_TRUE(inflated == joined);
  }
}

}  // namespace
}  // namespace pelvar::shell

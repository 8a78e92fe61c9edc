/*
 * Turns bridge messages into values and back, in one framing for both directions: a JSON line, a
 * line feed, then the long texts or raw bytes. For a request, read_body_stream gathers the bytes
 * and read_bridge_body checks the line before it parses it, then passes the rest to read_arguments
 * or read_raw_body. For an answer, reply_envelope moves long texts behind the line and deflates
 * them when they are many bytes. The script made by bridge_page_script does the page's half of the
 * same work, so a change to the framing has to be made on both sides. No state is kept between
 * calls.
 */
#include "shell/bridge_protocol.hpp"

#include <glib.h>
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "shell/deflated_texts.hpp"
#include "shell/large_text.hpp"
#include "shell/latin1_json.hpp"
#include "shell/part_deflater.hpp"

namespace pelvar::shell {

namespace {

using nlohmann::json;

// Writes compact JSON on a single line: a line feed inside a text comes out escaped, so the first
// raw line feed of a message is the one that ends its line. Bytes that are not UTF-8 become U+FFFD
// instead of making the dump throw. The page script also uses it to write texts as JavaScript
// string literals.
std::string dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Counts nesting and values of a JSON text without building anything, so that a line which
// would take too much memory or too deep a walk is refused before it is parsed. Text inside
// strings is skipped; what is not JSON at all is left for the parser to refuse.
bool within_limits(std::string_view line, int max_depth, std::size_t max_values) {
  int depth = 0;
  // Starts at one for the outermost value. Each opening bracket then counts one for a first item
  // and each comma one for the next: {"a":[1,2]} gives 1 + 1 + 1 + 1 = 4, the object, the array
  // and two numbers. An empty container counts one too many, so the count errs only towards
  // refusing.
  std::size_t values = 1;
  bool in_string = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (in_string) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string. A backslash at the very
        // end moves i past the size, which the loop's condition still stops.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        in_string = true;
        break;
      case '[':
      case '{':
        // Checked on the way in, so the scan stops at the first bracket that is too deep and does
        // not read the rest.
        if (++depth > max_depth) return false;
        // An opening bracket also counts a value, as a comma does.
        [[fallthrough]];
      case ',':
        if (++values > max_values) return false;
        break;
      case ']':
      case '}':
        // May drop below zero on unbalanced text; the parser refuses such a line at that very
        // bracket, so the wrong depth does not matter.
        --depth;
        break;
      default:
        break;
    }
  }
  // Says only that the line is within its limits, not that it is JSON; an unclosed string or
  // bracket gets here too.
  return true;
}

// Whether `text` is valid UTF-8; NUL bytes are allowed (GLib's check refuses them). ASCII is
// skipped eight bytes at a time, so a payload of tens of megabytes is checked in milliseconds;
// each run of bytes of 0x80 and above holds whole characters and goes to GLib's check.
bool is_utf8(std::string_view text) {
  constexpr std::uint64_t high_bits = 0x8080808080808080ULL;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t at = 0;
  while (at < size) {
    // The bound keeps each eight-byte read inside the text; a remainder of fewer than eight bytes
    // is left to the byte loop below.
    for (std::uint64_t word = 0; at + sizeof word <= size; at += sizeof word) {
      // Copied rather than read through a cast pointer, because the position need not be aligned
      // for a 64-bit read.
      std::memcpy(&word, bytes + at, sizeof word);
      // Leaves the position at the start of the word that holds the high byte; the byte loop then
      // walks to the byte itself.
      if ((word & high_bits) != 0) break;
    }
    while (at < size && bytes[at] < 0x80) ++at;
    // Takes in the whole run of high bytes. Each byte of a multi-byte character is 0x80 or above,
    // so the run's ends cannot cut a valid character in two: in "aéb" the run is exactly the two
    // bytes of é.
    std::size_t end = at;
    while (end < size && bytes[end] >= 0x80) ++end;
    // The run is empty when the text ended in ASCII, and then there is nothing to check.
    if (end > at && !g_utf8_validate_len(text.data() + at, end - at, nullptr)) return false;
    at = end;
  }
  return true;
}

// The bytes of the first `units` UTF-16 units of `text` (a text's length in the page) in its UTF-8
// form, counted from each character's first byte; nothing when `text` is shorter or the count
// would end between the two halves of a character beyond U+FFFF. Bytes that are not UTF-8 are
// counted as their first byte says and refused by the check that follows.
std::optional<std::size_t> utf8_span(std::string_view text, std::size_t units) {
  constexpr std::uint64_t high_bits = 0x8080808080808080ULL;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t at = 0;
  // For "aé😀", seven bytes, the count of four units gives 7: one unit for a, one for é and two for
  // the emoji. A count of three gives nothing, since it would end inside the emoji. A count of
  // zero skips the loop and gives 0, the span of an empty text.
  while (units > 0) {
    // Eight ASCII bytes are eight units, so both counters move by the same step. Fewer than eight
    // units left ends this loop even when more bytes follow, as a whole word would then go past
    // the count.
    for (std::uint64_t word = 0; units >= sizeof word && at + sizeof word <= size; at += sizeof word, units -= sizeof word) {
      std::memcpy(&word, bytes + at, sizeof word);
      if ((word & high_bits) != 0) break;
    }
    // The word loop may have used up the last unit. Without this, a text of exactly eight ASCII
    // characters at the end of the body would fall into the next check and be refused.
    if (units == 0) break;
    // Units are still wanted but the bytes have run out.
    if (at >= size) return std::nullopt;
    const unsigned char lead = bytes[at];
    // The character's length by its first byte: 1 below 0xc0, 2 from 0xc0, 3 from 0xe0 and 4 from
    // 0xf0. A stray continuation byte and a byte from 0xf8 up count as 1, so the walk still moves
    // forward on bytes that are not UTF-8.
    const std::size_t length = lead < 0xc0 || lead >= 0xf8 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    // Only four-byte characters lie beyond U+FFFF, and those take a surrogate pair in the page.
    const std::size_t taken = length == 4 ? 2 : 1;
    // Refuses a count that splits a pair and a character whose bytes run past the end. The
    // subtraction cannot wrap, because the position was just found to be below the size.
    if (taken > units || length > size - at) return std::nullopt;
    at += length;
    units -= taken;
  }
  return at;
}

// Puts every long text back in the place of its placeholder and removes the extra U+0000 of
// short texts that began with one. Each text fills exactly one placeholder.
std::optional<std::string> put_texts_back(json& value, std::vector<std::optional<std::string>>& texts) {
  // Walks arrays and objects alike and visits an object's values, not its keys, so a key that
  // begins with U+0000 stays as it is. The recursion is bounded because read_bridge_body limits
  // the nesting before it parses.
  if (value.is_structured()) {
    for (auto& item : value) {
      if (auto refusal = put_texts_back(item, texts)) return refusal;
    }
    return std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  auto& text = value.get_ref<std::string&>();
  // An ordinary text has no U+0000 in front and stays untouched.
  if (text.empty() || text[0] != '\0') return std::nullopt;
  // Two in front mark a short text that itself began with one: U+0000 U+0000 "ab" becomes U+0000
  // "ab". This has to be tested before the index is read, or such a text would be taken for a
  // broken placeholder.
  if (text.size() > 1 && text[1] == '\0') {
    text.erase(0, 1);
    return std::nullopt;
  }
  std::size_t index = 0;
  const char* end = text.data() + text.size();
  // Reads the decimal digits after the U+0000, so U+0000 "12" refers to texts[12].
  const auto [stop, error] = std::from_chars(text.data() + 1, end, index);
  // Refuses an index that is missing, too large to hold, followed by other characters, beyond the
  // list, or already used by an earlier placeholder. The range is tested before the slot is looked
  // at.
  if (error != std::errc() || stop != end || index >= texts.size() || !texts[index]) {
    return "a placeholder without its text";
  }
  // Replaces the string that the reference and the end pointer above refer to, so neither may be
  // used after this line.
  value = std::move(*texts[index]);
  // Moving the text out leaves the optional engaged, so the slot is emptied by hand. A second
  // placeholder with the same index is then refused, and read_arguments can tell which texts found
  // no place.
  texts[index].reset();
  return std::nullopt;
}

// The answer's side of the placeholders: moves every text longer than kLongTextChars bytes into
// `tail`, in the order met, leaving U+0000 and its index; a short text beginning with U+0000 gets
// one more in front.
void take_texts_out(json& value, std::vector<std::size_t>& sizes, std::vector<std::string>& tail) {
  // Changes the value in place: afterwards it holds only short texts and placeholders, which is
  // what goes on the JSON line.
  if (value.is_structured()) {
    for (auto& item : value) take_texts_out(item, sizes, tail);
    return;
  }
  if (!value.is_string()) return;
  auto& text = value.get_ref<std::string&>();
  if (text.size() > kLongTextChars) {
    // Sizes here are in bytes, unlike a request's, which count UTF-16 units: the page cuts the
    // answer's tail as bytes before it decodes them.
    sizes.push_back(text.size());
    tail.push_back(std::move(text));
    // The size was pushed first, so the index is the count less one: the first text taken out
    // leaves U+0000 "0", the second U+0000 "1". The page reads the number back to find the text.
    text = std::string(1, '\0') + std::to_string(sizes.size() - 1);
  } else if (!text.empty() && text[0] == '\0') {
    // Without the second U+0000 the page would read this text as a placeholder; it strips one
    // again when it puts the texts back.
    text.insert(0, 1, '\0');
  }
}

// The tail is the body from `tail_start` on; each text's size is its length in UTF-16 units. The
// last text, when it runs to the body's end (the payload of a save does), takes the body's own
// bytes, moved down over the line, instead of a copy of them.
std::variant<BridgeBody, BodyRefusal> read_arguments(const json& sizes, json args, std::string body, std::size_t tail_start) {
  // A line without "texts" arrives here as null and is refused; a request with no long text still
  // has to send an empty array.
  if (!sizes.is_array()) return BodyRefusal{"the texts' sizes are missing"};
  std::vector<std::optional<std::string>> texts;
  texts.reserve(sizes.size());
  std::size_t left = body.size() - tail_start;  // bytes of the tail no text has taken yet
  for (const auto& size : sizes) {
    // The first byte not yet taken. With a body of 50 bytes whose tail starts at 40, left is 10
    // and at is 40; after a text of 4 bytes, left is 6 and at is 44.
    const std::size_t at = body.size() - left;
    // Negative numbers, fractions and values that are not numbers fail the first test. A UTF-16
    // unit takes at least one byte of UTF-8, so a count above the bytes left cannot fit; testing
    // that first also keeps the cast to size_t within range.
    const auto span = size.is_number_unsigned() && size.get<std::uint64_t>() <= left
                          ? utf8_span(std::string_view(body).substr(at), static_cast<std::size_t>(size.get<std::uint64_t>()))
                          : std::nullopt;
    if (!span) return BodyRefusal{"a text's size does not fit the body"};
    const std::size_t length = *span;
    // utf8_span only looked at first bytes, so the span it gave may still hold broken characters;
    // they are refused before the text reaches the arguments.
    if (!is_utf8(std::string_view(body).substr(at, length))) return BodyRefusal{"a text is not valid UTF-8"};
    // Taking over the body is allowed only for the last entry, because later ones would still have
    // to read from it. With sizes 5 and 0 and a tail of 5 bytes, the first text uses up the tail
    // but is not the last, so it is copied; the empty one then takes the body.
    if (length == left && &size == &sizes.back()) {
      body.erase(0, at);
      texts.emplace_back(std::move(body));
    } else {
      // A text with others after it, or with unclaimed bytes behind it, gets a copy, as the body
      // is still needed.
      texts.emplace_back(body.substr(at, length));
    }
    left -= length;
  }
  // Sizes of 3 for an ASCII tail of 5 bytes leave 2 that belong to no text; the request is refused
  // rather than cut short without notice.
  if (left != 0) return BodyRefusal{"the body is longer than its texts"};
  if (auto refusal = put_texts_back(args, texts)) return BodyRefusal{*refusal};
  // A slot that is still filled was sent but not used by a placeholder. Together with the refusal
  // of repeated indexes, this makes texts and placeholders match one to one.
  for (const auto& text : texts) {
    if (text) return BodyRefusal{"a text that no argument refers to"};
  }
  BridgeBody out;
  out.args = std::move(args);
  return out;
}

// Takes the bytes behind the line as they are, without a UTF-8 check, since they need not be text.
// The headers come from the parsed line and do not point into the body, which is changed below.
std::variant<BridgeBody, BodyRefusal> read_raw_body(const json& headers, std::string body, std::size_t tail_start) {
  if (!headers.is_object()) return BodyRefusal{"the headers are not an object"};
  BridgeBody out;
  for (const auto& [name, value] : headers.items()) {
    // A number or null is refused, not turned into text; the message names the first header found
    // to be wrong.
    if (!value.is_string()) return BodyRefusal{"the header " + name + " is not a text"};
    out.headers[name] = value.get<std::string>();
  }
  // Drops the line and its line feed. When the tail came separately and took the body's place,
  // tail_start is 0 and nothing is moved.
  body.erase(0, tail_start);
  // Set apart from the bytes because a raw body may be empty, which must not be confused with a
  // request that has arguments.
  out.has_raw_body = true;
  out.raw_body = std::move(body);
  return out;
}

}  // namespace

// Makes 64 lowercase hexadecimal digits from 32 random bytes of the system, so the key needs no
// escaping in the script or in a request header. Throws when the system gives no random bytes, so
// a partly filled key is not returned.
std::string draw_invoke_key() {
  std::array<unsigned char, 32> bytes{};
  std::size_t filled = 0;
  // getrandom may give fewer bytes than asked for, so the rest is asked for again from where the
  // last call stopped.
  while (filled < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n < 0) throw std::runtime_error("no random bytes for the invoke key");
    filled += static_cast<std::size_t>(n);
  }
  std::string key;
  for (unsigned char b : bytes) {
    // The high four bits come first: 0x3f becomes "3" and then "f", and a small byte such as 0x05
    // keeps its leading zero, which fixes the key's length.
    key += "0123456789abcdef"[b >> 4];
    key += "0123456789abcdef"[b & 15];
  }
  return key;
}

// Builds the script by setting the limits, header names, key and endpoint between raw string
// pieces; texts go through dump, so quotes in them cannot end the literal. In the page, invoke
// frames the arguments and sends either one body or, above PART_CHARS of long text, deflated parts
// followed by a final request with the line. answerFrom reads the reply and puts the long texts
// back. The page gets a frozen object with invoke, longText and settled. Sizes and placeholders
// must match what read_arguments and reply_envelope expect.
std::string bridge_page_script(std::string_view invoke_key, std::string_view endpoint) {
  // Rejections are plain strings, never Error objects: the interface shows the host's text.
  // What the page could be tempted to replace later (fetch, JSON) is taken at document start.
  return R"JS((function () {
  'use strict';
  var key = )JS" + dump(std::string(invoke_key)) + R"JS(;
  var endpoint = )JS" + dump(std::string(endpoint)) + R"JS(;
  var LONG_TEXT = )JS" + std::to_string(kLongTextChars) + R"JS(;
  var MAX_BODY = )JS" + std::to_string(kMaxBodyBytes) + R"JS(;
  var PART_CHARS = )JS" + std::to_string(kPartChars) + R"JS(;
  )JS" + std::string(kLatin1JsonScript) + R"JS(
  var post = window.fetch.bind(window);
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var encoder = new TextEncoder();
  var decoder = new TextDecoder();
  var random = crypto.getRandomValues.bind(crypto);
  var Blob = window.Blob;
  var Worker = window.Worker;
  var objectAddress = URL.createObjectURL.bind(URL);
  // How many workers inflate a large answer's pieces, and how many deflate a long request's parts.
  var PIECE_WORKERS = Math.max(1, Math.min(4, navigator.hardwareConcurrency || 4));
  // The answer's texts back in the places of their placeholders; a key such as "__proto__" is
  // defined, never assigned.
  function putBack(value, texts) {
    if (typeof value === 'string') {
      if (value.charCodeAt(0) !== 0) return value;
      return value.charCodeAt(1) === 0 ? value.slice(1) : texts[Number(value.slice(1))];
    }
    if (value !== null && typeof value === 'object') {
      var names = Object.keys(value);
      for (var i = 0; i < names.length; i++) {
        var item = value[names[i]];
        var put = putBack(item, texts);
        if (put !== item) Object.defineProperty(value, names[i], { value: put, writable: true, enumerable: true, configurable: true });
      }
    }
    return value;
  }
  // An answer is framed as a request is: one JSON line, a line feed, then the long texts or the
  // raw bytes. It is read as WebKit carries it, a few kilobytes at a time, so that the pieces of
  // a deflated answer are inflated while the rest is still on its way.
  function answerFrom(response, silent, latin1) {
    var reader = response.body.getReader();
    var chunks = [];
    function stop(reason) {
      reader.cancel().catch(function () {});
      throw reason;
    }
    function rest() {
      return reader.read().then(function (step) {
        if (step.done) return joined(chunks);
        chunks.push(step.value);
        return rest();
      });
    }
    // Chunks up to the one with the line's end.
    function head() {
      return reader.read().then(function (step) {
        if (step.done) throw silent;
        chunks.push(step.value);
        if (step.value.indexOf(10) < 0) return head();
        var bytes = joined(chunks);
        var end = bytes.indexOf(10);
        var answer;
        try {
          answer = parse(decoder.decode(bytes.subarray(0, end)));
        } catch (error) {
          return stop(silent);
        }
        if (!answer || typeof answer !== 'object') return stop(silent);
        if (!answer.ok) return stop(String(answer.error));
        chunks = [bytes.subarray(end + 1)];
        if (answer.deflated) {
          return inflatedTexts(answer, chunks[0], reader, latin1).then(function (texts) {
            return putBack(answer.value, texts);
          }, function () {
            return stop(silent);
          });
        }
        return rest().then(function (tail) {
          return 'bytes' in answer ? tail : withTexts(answer, tail);
        });
      });
    }
    // Rejections are the host's own texts or, for anything else that went wrong, the silent one.
    return head().catch(function (reason) {
      throw typeof reason === 'string' ? reason : silent;
    });
  }
  function sum(sizes) {
    return sizes.reduce(function (total, size) { return total + size; }, 0);
  }
  function withTexts(answer, tail) {
    var at = 0;
    var texts = answer.texts.map(function (size) {
      var text = decoder.decode(tail.subarray(at, at + size));
      at += size;
      return text;
    });
    return putBack(answer.value, texts);
  }
  // The long texts of a large answer come deflated in pieces, each cut at a character's first
  // byte (`deflated`: their sizes in order; `inflated`: the texts' bytes each holds). Workers
  // inflate them and decode each piece's share of every text it holds, several pieces at once
  // and off the page's own thread; the page only joins each text's shares. For a caller that only
  // parses them (`latin1`), each share is written one byte a character first (latin1_json.js).
  var INFLATER = )JS" + dump(std::string(kLatin1JsonScript)) + R"JS( + 'onmessage = function (event) {' +
    ' var segments = event.data.segments, latin1 = event.data.latin1;' +
    ' var inflation = new DecompressionStream("deflate-raw");' +
    ' var writer = inflation.writable.getWriter();' +
    ' writer.write(new Uint8Array(event.data.bytes)).catch(function () {});' +
    ' writer.close().catch(function () {});' +
    ' new Response(inflation.readable).arrayBuffer().then(function (buffer) {' +
    '  var bytes = new Uint8Array(buffer), decoder = new TextDecoder(), texts = [], leadings = [], at = 0;' +
    '  for (var i = 0; i < segments.length; at += segments[i], i++) {' +
    '   var share = bytes.subarray(at, at + segments[i]), written = latin1 ? latin1JsonShare(share) : { bytes: share, leading: -1 };' +
    '   texts.push(decoder.decode(written.bytes));' +
    '   leadings.push(written.leading);' +
    '  }' +
    '  postMessage(at === bytes.length ? { texts: texts, leadings: leadings } : null);' +
    ' }, function () { postMessage(null); }); };';
  var inflaterAddress = null;
  function isSizes(sizes, least) {
    return Array.isArray(sizes) && sizes.every(function (size) { return Number.isSafeInteger(size) && size >= least; });
  }
  // The deflated pieces as their bytes arrive: each one's promise holds its own buffer once its
  // last byte is here. More bytes than the pieces' sizes, or fewer, fail them all.
  function arrivingPieces(sizes) {
    var misfit = new RangeError('the deflated pieces do not fit the answer');
    var pieces = sizes.map(function () {
      var piece = {};
      piece.bytes = new Promise(function (resolve, reject) {
        piece.resolve = resolve;
        piece.reject = reject;
      });
      // A piece no worker waits for yet fails with the rest, not as an unhandled rejection.
      piece.bytes.catch(function () {});
      return piece;
    });
    var index = 0;
    var parts = [];
    var held = 0;
    return {
      pieces: pieces,
      take: function (bytes) {
        while (bytes.length > 0) {
          if (index >= sizes.length) throw misfit;
          var share = bytes.subarray(0, sizes[index] - held);
          parts.push(share);
          held += share.length;
          bytes = bytes.subarray(share.length);
          if (held === sizes[index]) {
            pieces[index++].resolve(joined(parts).buffer);
            parts = [];
            held = 0;
          }
        }
      },
      end: function () {
        if (index < sizes.length) throw misfit;
      },
      fail: function () {
        pieces.forEach(function (piece) { piece.reject(); });
      }
    };
  }
  // `tail`: what the line's own chunks held past it; `reader` brings the rest.
  function inflatedTexts(answer, tail, reader, latin1) {
    var sizes = answer.texts;
    var inflated = answer.inflated;
    if (!isSizes(answer.deflated, 1) || !isSizes(inflated, 1) || inflated.length !== answer.deflated.length) return Promise.reject();
    if (!isSizes(sizes, 0) || sum(inflated) !== sum(sizes)) return Promise.reject();
    inflaterAddress = inflaterAddress || objectAddress(new Blob([INFLATER], { type: 'text/javascript' }));
    // Each piece's bytes of each text it holds, and which text each share belongs to.
    var segments = [];
    var owners = [];
    var text = -1;
    var left = 0;
    for (var i = 0; i < inflated.length; i++) {
      var shares = [];
      var of = [];
      for (var room = inflated[i]; room > 0;) {
        while (left === 0) left = sizes[++text];
        var share = Math.min(room, left);
        shares.push(share);
        of.push(text);
        room -= share;
        left -= share;
      }
      segments.push(shares);
      owners.push(of);
    }
    var arriving = arrivingPieces(answer.deflated);
    function read() {
      return reader.read().then(function (step) {
        if (step.done) return arriving.end();
        arriving.take(step.value);
        return read();
      });
    }
    var reading = Promise.resolve().then(function () {
      arriving.take(tail);
      return read();
    });
    reading.catch(arriving.fail);
    var results = [];
    var next = 0;
    // One worker works through the pieces left, one at a time as each arrives, and ends when
    // none is left.
    function run(worker) {
      return new Promise(function (resolve, reject) {
        function fail() {
          worker.terminate();
          reject();
        }
        function take() {
          if (next >= segments.length) {
            worker.terminate();
            return resolve();
          }
          var index = next++;
          arriving.pieces[index].bytes.then(function (bytes) {
            worker.onmessage = function (event) {
              var shares = event.data;
              if (!shares || !Array.isArray(shares.texts) || shares.texts.length !== owners[index].length ||
                  !Array.isArray(shares.leadings) || shares.leadings.length !== owners[index].length) return fail();
              results[index] = shares;
              take();
            };
            worker.onerror = fail;
            worker.postMessage({ bytes: bytes, segments: segments[index], latin1: latin1 }, [bytes]);
          }, fail);
        }
        take();
      });
    }
    var runs = [reading];
    for (var w = 0; w < Math.min(segments.length, PIECE_WORKERS); w++) runs.push(run(new Worker(inflaterAddress)));
    return Promise.all(runs).then(function () {
      var shares = sizes.map(function () { return { texts: [], leadings: [] }; });
      for (var i = 0; i < results.length; i++) {
        for (var j = 0; j < results[i].texts.length; j++) {
          shares[owners[i][j]].texts.push(results[i].texts[j]);
          shares[owners[i][j]].leadings.push(results[i].leadings[j]);
        }
      }
      return shares.map(function (text) {
        return latin1 ? latin1JsonJoined(text.texts, text.leadings) : text.texts.join('');
      });
    }, function (reason) {
      arriving.fail();
      throw reason;
    });
  }
  function refusal(cmd, why) {
    return 'invalid arguments for ' + cmd + ': ' + why;
  }
  // One array of bytes from several: a body for the host (WebKit hands the host a body of bytes,
  // but not one made of a Blob), or an answer and its pieces from the chunks WebKit brought.
  function joined(parts) {
    var size = 0;
    for (var i = 0; i < parts.length; i++) size += parts[i].length;
    var out = new Uint8Array(size);
    for (var j = 0, at = 0; j < parts.length; at += parts[j].length, j++) out.set(parts[j], at);
    return out;
  }
  // Texts given as the pieces they are made of (`longText`), each piece a text: carried as the
  // one text the pieces form, which the page thus never lays out in one piece.
  var piecesOf = new WeakMap();
  function longText(pieces) {
    var own = [];
    for (var i = 0; i < pieces.length; i++) {
      if (typeof pieces[i] !== 'string') throw new TypeError('a piece of a text is not a text');
      own.push(pieces[i]);
    }
    var text = Object.freeze({});
    piecesOf.set(text, own);
    return text;
  }
  function lengthOf(pieces) {
    return pieces.reduce(function (total, piece) { return total + piece.length; }, 0);
  }
  // The arguments' JSON text with every long text taken out and left in its place as U+0000 and
  // its index; `texts` holds the pieces of each.
  function framedArguments(cmd, payload) {
    var texts = [];
    var chars = 0;
    var tooLarge = refusal(cmd, 'the request is larger than )JS" + std::to_string(kMaxBodyBytes >> 20) + R"JS( MiB');
    var args = stringify(payload === undefined ? {} : payload, function (name, value) {
      if (typeof value === 'bigint') throw refusal(cmd, 'a BigInt cannot be carried; send it as a number or a text');
      var pieces = typeof value === 'string' ? [value] : value !== null && typeof value === 'object' ? piecesOf.get(value) : undefined;
      if (!pieces) return value;
      var length = lengthOf(pieces);
      if (length > LONG_TEXT) {
        // A piece that is well formed cannot make the text around it otherwise.
        for (var i = 0; i < pieces.length; i++) {
          if (!pieces[i].isWellFormed()) throw refusal(cmd, 'a text holds a lone surrogate');
        }
        // A text's UTF-8 form is never shorter than its length: refuse before encoding it.
        chars += length;
        if (chars > MAX_BODY) throw tooLarge;
        texts.push(pieces);
        return '\u0000' + (texts.length - 1);
      }
      value = pieces.join('');
      if (!value.isWellFormed()) throw refusal(cmd, 'a text holds a lone surrogate');
      return value.charAt(0) === '\u0000' ? '\u0000' + value : value;
    });
    if (args === undefined) throw refusal(cmd, 'not JSON data');
    return { args: args, texts: texts, chars: chars, tooLarge: tooLarge };
  }
  // The line with each long text's length; the texts follow it as text, which WebKit sends as
  // UTF-8 (the host finds each text's bytes by its length).
  function lineOf(framed, sizes) {
    if (sum(sizes) + framed.args.length > MAX_BODY) throw framed.tooLarge;
    return '{"texts":' + stringify(sizes) + ',"args":' + framed.args + '}\n';
  }
  function transferName() {
    var bytes = random(new Uint8Array(16));
    var name = '';
    for (var i = 0; i < bytes.length; i++) name += (bytes[i] < 16 ? '0' : '') + bytes[i].toString(16);
    return name;
  }
  // A long request's parts cross deflated: WebKit carries a part's body between its processes
  // and copies it on the window's main thread, and a payload's JSON deflates several times over.
  // Workers deflate them (part_deflater.js), kept for the page's life so that their code stays
  // compiled from one save to the next. Each has a buffer of its own, which the page fills with
  // a part's UTF-8 and which comes back with the deflated part: encoding into memory already
  // mapped costs the page a fraction of what a fresh body does.
  var DEFLATER = )JS" + dump(std::string(kPartDeflaterScript)) + R"JS( + 'onmessage = function (event) {' +
    ' var deflated = zlibDeflate(new Uint8Array(event.data.buffer, 0, event.data.size));' +
    // The part in room of its own size: the page may keep it for the next request.
    ' var bytes = new Uint8Array(deflated.buffer, 0, deflated.size).slice();' +
    ' postMessage({ buffer: event.data.buffer, deflated: bytes.buffer, size: bytes.length }, [event.data.buffer, bytes.buffer]);' +
    ' };';
  var deflaters = [];
  var partsToDeflate = [];
  function deflatedPart(slices) {
    return new Promise(function (resolve, reject) {
      partsToDeflate.push({ slices: slices, resolve: resolve, reject: reject });
      deflateWaitingParts();
    });
  }
  function deflateWaitingParts() {
    if (deflaters.length === 0) {
      var address = objectAddress(new Blob([DEFLATER], { type: 'text/javascript' }));
      for (var i = 0; i < PIECE_WORKERS; i++) deflaters.push({ address: address, worker: null, buffer: null, busy: false });
    }
    deflaters.forEach(function (deflater) {
      if (!deflater.busy && partsToDeflate.length > 0) deflate(deflater, partsToDeflate.shift());
    });
  }
  function deflate(deflater, part) {
    deflater.busy = true;
    function failed() {
      // The worker and the buffer it held are gone; the next part makes new ones.
      if (deflater.worker) deflater.worker.terminate();
      deflater.worker = null;
      deflater.buffer = null;
      deflater.busy = false;
      part.reject();
      deflateWaitingParts();
    }
    try {
      deflater.worker = deflater.worker || new Worker(deflater.address);
      // A UTF-16 unit takes at most three bytes of UTF-8; the room is mapped only as it is written.
      deflater.buffer = deflater.buffer || new Uint8Array()JS" + std::to_string(kMaxPartBytes) + R"JS();
      var size = 0;
      for (var i = 0; i < part.slices.length; i++) size += encoder.encodeInto(part.slices[i], deflater.buffer.subarray(size)).written;
      deflater.worker.onmessage = function (event) {
        var answer = event.data;
        if (!answer || !(answer.buffer instanceof ArrayBuffer) || !(answer.deflated instanceof ArrayBuffer) ||
            !Number.isSafeInteger(answer.size) || answer.size < 0 || answer.size > answer.deflated.byteLength) return failed();
        deflater.buffer = new Uint8Array(answer.buffer);
        deflater.busy = false;
        part.resolve(new Uint8Array(answer.deflated, 0, answer.size));
        deflateWaitingParts();
      };
      deflater.worker.onerror = failed;
      deflater.worker.postMessage({ buffer: deflater.buffer.buffer, size: size }, [deflater.buffer.buffer]);
    } catch (error) {
      // A worker that cannot be started fails its part instead of leaving the request waiting.
      failed();
    }
  }
  // The parts of the last long request with their deflated bytes. A save carries the whole
  // payload every time, yet a change leaves most of it as it was (no quick completion touches a
  // year of imported orders), so a part whose text is the same as one of these is sent as it was
  // deflated then, without encoding and deflating it again. Texts are compared whole: a part is
  // taken again only for exactly its own text.
  var lastParts = [];
  function keptPart(slices, near) {
    for (var k = 0; k < lastParts.length; k++) {
      var kept = lastParts[(near + k) % lastParts.length];
      if (kept.slices.length !== slices.length) continue;
      var same = true;
      for (var i = 0; same && i < slices.length; i++) same = kept.slices[i] === slices[i];
      if (same) return kept;
    }
    return null;
  }
  // A part found again is likely to be found at the next request too (a year of orders outlives
  // many quick completions), and every byte of it posted costs the page's thread and WebKit's
  // carriage again. The engine's deflate, with codes made for the text, makes such a part some
  // 40 % smaller than the deflaters' fixed codes, but far too slowly for a request to wait on; so
  // once a request's parts are taken, a worker of its own deflates those found again anew, one at
  // a time, and the smaller bytes are kept in their place. The host checks their Adler-32 as any
  // part's, so a fault here is refused, never stored.
  var PACKER = 'onmessage = function (event) {' +
    ' var stream = new Blob([event.data]).stream().pipeThrough(new DecompressionStream("deflate")).pipeThrough(new CompressionStream("deflate"));' +
    ' new Response(stream).arrayBuffer().then(function (packed) { postMessage(packed, [packed]); }, function () { postMessage(null); });' +
    ' };';
  var packer = null;
  var packing = false;
  function packKeptParts() {
    var part = lastParts.filter(function (each) { return each.again && !each.packed; })[0];
    if (packing || !part || packer === false) return;
    try {
      packer = packer || new Worker(objectAddress(new Blob([PACKER], { type: 'text/javascript' })));
    } catch (error) {
      packer = false;
      return;
    }
    packing = true;
    var bytes = part.bytes;
    packer.onmessage = function (event) {
      var packed = event.data instanceof ArrayBuffer && event.data.byteLength < bytes.length ? new Uint8Array(event.data) : bytes;
      // The part may have been found again by a later request meanwhile: each holding these bytes takes the packed ones.
      lastParts.concat([part]).forEach(function (each) {
        if (each.bytes === bytes) {
          each.bytes = packed;
          each.packed = true;
        }
      });
      packing = false;
      packKeptParts();
    };
    packer.onerror = function () {
      packer.terminate();
      packer = false;
      packing = false;
    };
    packer.postMessage(bytes);
  }
  // The long texts in parts, each handed to a deflater as soon as it is cut (or taken as it was
  // last deflated) and posted once it is deflated (WebKit carries it while the next ones are
  // deflated), then the line as the final request, whose answer is the command's. The final
  // request leaves as soon as every part is posted, not when their answers are in: the page's
  // thread may be held long before it handles them (the first frame of a changed screen), while
  // the host waits for the parts it has not yet read before it runs the command.
  function sendInParts(framed, send, silent) {
    var name = transferName();
    var sizes = [];
    var posted = [];
    var parts = [];
    var pending = [];
    var held = 0;
    function flush() {
      var label = [)JS" + dump(std::string(kPartHeader)) + R"JS(, name + '/' + posted.length];
      var kept = keptPart(pending, posted.length);
      var part = { slices: pending, bytes: kept && kept.bytes, again: !!kept, packed: !!kept && kept.packed };
      parts.push(part);
      posted.push((part.bytes ? Promise.resolve(part.bytes) : deflatedPart(pending)).then(function (bytes) {
        part.bytes = bytes;
        var answer = send(bytes, label);
        // Handled with the others below, or let go with them when another part could not be posted.
        answer.catch(function () {});
        return { answer: answer };
      }, function () {
        throw silent;
      }));
      pending = [];
      held = 0;
    }
    for (var i = 0; i < framed.texts.length; i++) {
      sizes.push(0);
      for (var p = 0; p < framed.texts[i].length; p++) {
        var text = framed.texts[i][p];
        // A piece of a part's length or more begins a part, so that its parts are cut at the same
        // places whatever the pieces before it hold, and are found again when it is unchanged.
        if (text.length >= PART_CHARS && held > 0) flush();
        for (var from = 0; from < text.length;) {
          var to = Math.min(text.length, from + PART_CHARS - held);
          // A slice never ends between the two halves of a surrogate pair: it takes both.
          var last = text.charCodeAt(to - 1);
          if (to < text.length && last >= 0xd800 && last <= 0xdbff) to += 1;
          pending.push(text.slice(from, to));
          sizes[i] += to - from;
          held += to - from;
          if (held >= PART_CHARS) flush();
          from = to;
        }
      }
    }
    if (pending.length > 0) flush();
    var line = lineOf(framed, sizes);
    return Promise.all(posted).then(function (sent) {
      var answer = send(line, [)JS" + dump(std::string(kPartsHeader)) + R"JS(, name + '/' + sent.length]);
      var accepted = Promise.all(sent.map(function (part) { return part.answer; })).then(function () {
        // Every part was taken by the host: they are the ones the next request may find again.
        lastParts = parts;
        packKeptParts();
      }, function (reason) {
        // A part refused: the next request deflates every part anew rather than send again
        // bytes the host may refuse again (bytes packed since it last took them included).
        lastParts = [];
        throw reason;
      });
      // A part refused fails the call even where the command's own answer is not in yet (the
      // host fails the final request with the part's refusal too); success needs both.
      return Promise.all([answer, accepted]).then(function (results) {
        return results[0];
      });
    });
  }
  function invoke(cmd, payload, options) {
    cmd = String(cmd);
    var silent = 'The desktop host did not answer ' + cmd;
    var latin1 = Boolean(options && options.jsonTexts);
    function send(body, label) {
      var headers = { )JS" + dump(std::string(kInvokeKeyHeader)) + R"JS(: key, )JS" + dump(std::string(kCommandHeader)) + R"JS(: encodeURIComponent(cmd) };
      if (label) headers[label[0]] = label[1];
      return post(endpoint, { method: 'POST', headers: headers, body: body }).then(function (response) {
        return answerFrom(response, silent, latin1);
      }, function () {
        throw silent;
      });
    }
    try {
      // One JSON line, a line feed, then the tail: the long texts, or the raw body.
      if (payload instanceof Uint8Array) {
        return send(joined([encoder.encode(stringify({ headers: (options && options.headers) || {} }) + '\n'), payload]));
      }
      var framed = framedArguments(cmd, payload);
      if (framed.chars > PART_CHARS) return sendInParts(framed, send, silent);
      var body = [lineOf(framed, framed.texts.map(lengthOf))];
      for (var i = 0; i < framed.texts.length; i++) {
        for (var p = 0; p < framed.texts[i].length; p++) body.push(framed.texts[i][p]);
      }
      return send(body.join(''));
    } catch (error) {
      return Promise.reject(typeof error === 'string' ? error : refusal(cmd, String(error && error.message || error)));
    }
  }
  // Requests sent and not yet answered, counted so that closing the window can wait for them: a
  // save leaves as requests in turn (the database's open, then the write, whose parts may still be
  // deflating), and the process must not end between them. A request sent on from another's
  // answer leaves among that answer's promise callbacks, which have all run by the next task; so
  // the count is looked at again from a task of its own before the waiters are told.
  var later = window.setTimeout.bind(window);
  var unanswered = 0;
  var whenSettled = [];
  function tellIfSettled() {
    if (unanswered > 0) return;
    var waiting = whenSettled;
    whenSettled = [];
    waiting.forEach(function (resolve) { resolve(true); });
  }
  function counted(answer) {
    unanswered++;
    function done() {
      unanswered--;
      later(tellIfSettled, 0);
    }
    answer.then(done, done);
    return answer;
  }
  function settled() {
    return new Promise(function (resolve) {
      whenSettled.push(resolve);
      later(tellIfSettled, 0);
    });
  }
  Object.defineProperty(window, '__PELVAR_BRIDGE__', {
    value: Object.freeze({
      invoke: function (cmd, payload, options) {
        var answer = invoke(cmd, payload, options);
        // A file dialog waits on the user, not on the host: it would only hold the window open.
        return String(cmd).indexOf('plugin:dialog|') === 0 ? answer : counted(answer);
      },
      longText: longText,
      settled: settled
    }),
    writable: false,
    configurable: false,
    enumerable: false
  });
})();
)JS";
}

// Undoes the page's encodeURIComponent, so "plugin%3Adialog%7Copen" becomes "plugin:dialog|open".
// Gives nothing both for a header that is absent and for one that cannot be decoded, so a caller
// cannot tell the two apart.
std::optional<std::string> decode_command_header(const char* value) {
  if (value == nullptr) return std::nullopt;
  // Refuses a malformed escape and an escaped NUL byte.
  gchar* decoded = g_uri_unescape_string(value, nullptr);
  if (decoded == nullptr) return std::nullopt;
  // Copied into a string of our own before GLib's buffer is freed on the next line.
  std::string out(decoded);
  g_free(decoded);
  return out;
}

// Reads the stream to its end and gives its bytes, or a refusal when reading fails or the body
// exceeds the limit. `room` is only a hint for the first allocation: a poor one costs extra
// copying but does not change the result. The call blocks until the stream has delivered its data.
std::variant<std::string, BodyRefusal> read_body_stream(GInputStream* stream, std::size_t limit, std::size_t room) {
  std::string out;
  // A request without a body counts as an empty one here; read_bridge_body then refuses it because
  // it has no line.
  if (stream == nullptr) return out;
  // WebKit announces no size. The room grows fourfold, each time in memory that may take huge
  // pages, so that a body of tens of megabytes is copied a few times at memory speed rather than
  // mapped afresh page by page. The text is lengthened only by what the next read may fill: a
  // longer text would have its whole room written with zeros first, mapping memory that the body
  // never needs.
  constexpr std::size_t read_step = std::size_t{1} << 20;
  // Room is capped at one byte more than the limit: that one extra byte is enough to show that a
  // body is too large, so the rest need not be read.
  out = text_with_room(std::min(std::max(room, kFirstBodyRoom), limit + 1));
  for (;;) {
    // Grows only once the room is full. The text is at most the limit long at this point, so the
    // cap of limit + 1 still leaves room for at least one more byte.
    if (out.size() == out.capacity()) move_to_room(out, std::min(out.capacity() * 4, limit + 1));
    const std::size_t held = out.size();
    // Staying within the capacity means that resize does not reallocate. The new length is larger
    // than the old one, so each round asks the stream for at least one byte; a request for none
    // would look like progress without end.
    out.resize(std::min({out.capacity(), held + read_step, limit + 1}));
    GError* error = nullptr;
    gsize got = 0;
    // read_all comes back with fewer bytes than asked for only at the stream's end or on an error,
    // which the test for a short read below depends on.
    if (!g_input_stream_read_all(stream, out.data() + held, out.size() - held, &got, nullptr, &error)) {
      // The message is copied into the refusal before the error is freed.
      BodyRefusal refusal{std::string("the request could not be read: ") + (error != nullptr ? error->message : "")};
      g_clear_error(&error);
      return refusal;
    }
    // Has to be worked out before the resize below, while the text's length is still the length
    // that was asked for. A body that ends just where a read does needs one more round, which gets
    // 0 bytes and ends it.
    const bool ended = held + got < out.size();
    // Cuts off the zeros that resize wrote and the stream did not fill.
    out.resize(held + got);
    // A body of exactly the limit passes. The shift turns bytes into MiB for the message: a limit
    // of 8388608 reads as 8.
    if (out.size() > limit) return BodyRefusal{"the request is larger than " + std::to_string(limit >> 20) + " MiB"};
    if (ended) return out;
  }
}

// `body` holds the line and possibly bytes after it; `tail` holds bytes that arrived apart from it
// and follow on from them. The checks go from cheap to costly: the line's length, its nesting and
// number of values, its syntax, and last the tail. Each failure gives a refusal with its reason
// instead of an exception.
std::variant<BridgeBody, BodyRefusal> read_bridge_body(std::string body, std::string tail) {
  const std::size_t line_end = body.find('\n');
  // npos is larger than any permitted length, so the message is chosen by asking for npos first.
  // The length is tested here so that the scans below run over a bounded line only.
  if (line_end == std::string::npos || line_end > kMaxLineBytes) {
    return BodyRefusal{line_end == std::string::npos ? "the body has no JSON line" : "the JSON line is too long"};
  }
  // Points into the body and is of no use once the body is swapped or moved; by then the parsed
  // head owns its values.
  const std::string_view line(body.data(), line_end);
  // The line's own object is one level around the arguments.
  if (!within_limits(line, kMaxArgsDepth + 1, kMaxArgsValues)) {
    // Names the depth allowed to the arguments themselves, one less than the depth tested, because
    // the sender does not see the line's outer object as part of them.
    return BodyRefusal{"nesting deeper than " + std::to_string(kMaxArgsDepth) + " levels or more than " +
                       std::to_string(kMaxArgsValues) + " values"};
  }
  // With exceptions switched off, a syntax error gives a discarded value, which the next check
  // looks for.
  json head = json::parse(line.begin(), line.end(), nullptr, false);
  // An array or a bare number is valid JSON but has no members. The lookups below need an object:
  // value() throws on anything else.
  if (head.is_discarded() || !head.is_object()) {
    return BodyRefusal{"not well-formed JSON (or a text with a lone surrogate)"};
  }
  // A tail that came in parts is read where it lies, unless the body holds the start of it.
  std::size_t tail_start = line_end + 1;
  // The line feed is the body's last byte, so the separate tail can take the body's place and
  // begins at 0. The line's old bytes stay behind in `tail` and are no longer needed.
  if (tail_start == body.size() && !tail.empty()) {
    body.swap(tail);
    tail_start = 0;
  } else {
    // Reached when the body already holds the start of the tail, and also when there is no
    // separate tail, where nothing is appended. In both cases tail_start still points just behind
    // the line feed.
    body += tail;
  }
  // The member "headers" is what marks a raw body. It is looked for first, so a line that has both
  // "headers" and "args" is read as raw and its arguments are ignored.
  if (const auto headers = head.find("headers"); headers != head.end()) {
    return read_raw_body(*headers, std::move(body), tail_start);
  }
  const auto args = head.find("args");
  if (args == head.end()) return BodyRefusal{"the arguments are missing"};
  // The null default sends a line without "texts" into the refusal at the top of read_arguments.
  // The arguments are moved out of the head, which is not used again.
  return read_arguments(head.value("texts", json()), std::move(*args), std::move(body), tail_start);
}

// Gives the answer as pieces to be sent one after the other; the first holds the line with its
// line feed, and joining them all gives the whole message. Keeping them apart spares a copy of
// large texts. The response is taken by value because its contents are moved into the pieces.
std::vector<std::string> reply_envelope(InvokeResponse response) {
  std::vector<std::string> pieces(1);
  switch (response.kind) {
    case InvokeResponse::Kind::Json: {
      std::vector<std::size_t> sizes;
      std::vector<std::string> texts;
      // Must run before the value is moved into the line, which would otherwise carry the long
      // texts as well.
      take_texts_out(response.value, sizes, texts);
      // "texts" keeps the sizes of the texts as they were, even when they are deflated below: the
      // page needs them to divide the inflated bytes among the texts again.
      json line{{"ok", true}, {"texts", sizes}, {"value", std::move(response.value)}};
      std::size_t total = 0;
      for (std::size_t size : sizes) total += size;
      // Counts the long texts only, not the line. An answer at or below the threshold goes out as
      // plain bytes, without "deflated" or "inflated", and the page takes the absence of the first
      // as the sign for that.
      if (total > kDeflatedAnswerBytes) {
        DeflatedPieces deflated = deflate_in_pieces(texts, kDeflatedAnswerBytes);
        // From here on `texts` holds deflated pieces, not texts. Their number may differ from that
        // of the texts, as a piece can hold several texts or a share of one.
        texts = std::move(deflated.pieces);
        std::vector<std::size_t> sizes_deflated;
        for (const auto& piece : texts) sizes_deflated.push_back(piece.size());
        // The size of each piece as it is sent, which tells the page where one piece ends and the
        // next begins in the stream.
        line["deflated"] = sizes_deflated;
        // The bytes each piece holds once inflated, in the same order. The page refuses the answer
        // unless there is one for each deflated size and they add up to the sum of "texts".
        line["inflated"] = deflated.sizes;
      }
      // Written only now, since the deflated sizes had to be known and added to the line first.
      pieces.front() = dump(line) + '\n';
      for (auto& text : texts) pieces.push_back(std::move(text));
      return pieces;
    }
    case InvokeResponse::Kind::Bytes:
      // The page recognises raw bytes by the presence of "bytes" and hands back all that follows
      // the line. The size is read here, before the next statement moves the bytes away.
      pieces.front() = dump(json{{"ok", true}, {"bytes", response.bytes.size()}}) + '\n';
      // Added even when it is empty, so a bytes answer has two pieces in either case.
      pieces.push_back(std::move(response.bytes));
      return pieces;
    case InvokeResponse::Kind::Error:
      // Leaves the switch for the error line at the end of the function.
      break;
    case InvokeResponse::Kind::Framed:
      // These pieces already begin with a line of their own; framing them again would put the
      // first line into the data, so they go out unchanged.
      return std::move(response.framed);
  }
  // The page rejects the call with this text. It passes through dump, so an error message with
  // broken UTF-8 still reaches the page, with U+FFFD in place of the bad bytes.
  pieces.front() = dump(json{{"ok", false}, {"error", response.error}}) + '\n';
  return pieces;
}

// Does the costly part, the dump and the deflating, on the thread that calls it. A later
// reply_envelope on the result only moves the finished pieces out, so calling this on a response
// that is already framed changes nothing.
InvokeResponse frame_ahead(InvokeResponse response) {
  return InvokeResponse::framed_as(reply_envelope(std::move(response)));
}

}  // namespace pelvar::shell

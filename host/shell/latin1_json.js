// A large answer's JSON texts laid out one byte a character, for a caller that only parses them
// (bridge_protocol.cpp runs the first function in the workers that inflate and decode an
// answer's pieces, and the second in the page, which joins each text's shares). WebKit holds a
// text two bytes a character as soon as one of its characters is beyond U+00FF: a stored
// payload's 37 M characters then take 74 MB of memory touched afresh to join and twice the
// bytes to parse, for a handful of Turkish letters. Written as their JSON escapes, those
// characters parse to the same ones: a character beyond U+00FF can only stand inside a JSON
// string, where "\u015f" is "ş" (and the escapes of a surrogate pair the character beyond
// U+FFFF), while outside a string both forms are an error. The one place an escape would read
// otherwise is right after an unpaired backslash ("\ş" is an error, "\\u015f" is not); the
// character is kept there as it is.
//
// latin1JsonShare(bytes) -> { bytes, leading }: the UTF-8 bytes of a share of a text with every
//   character beyond U+00FF written as its escape, except one that follows an odd run of
//   backslashes; `bytes` itself when there is none. The text decoded from them is laid out one
//   byte a character. A run that reaches back to the share's start may go on in the share
//   before it, so `leading` is the length of such a run when an escape follows it (else -1),
//   for the page to settle once it has the shares in order. Bytes that are not UTF-8 are kept
//   as they are, so that they decode as they did.
// latin1JsonJoined(texts, leadings) -> text: the decoded shares of one text joined, with an
//   escape after an odd run of backslashes across a share's start put back as its character.
//
// The bytes are read in the worker's own loop, so the plain ASCII of a payload is skipped four
// bytes at a time: a word none of whose bytes has its two top bits set holds no character's
// first byte beyond U+007F.

var LATIN1_JSON_HEX = '0123456789abcdef';

// Where the first byte of 0xC4 or more (a character beyond U+00FF begins) lies from `at` on, or
// the end; `words` is the buffer's four-byte view.
function latin1JsonNextLead(bytes, words, at) {
  var size = bytes.length;
  var base = bytes.byteOffset;
  while (at < size && (base + at) % 4 !== 0) {
    if (bytes[at] >= 0xc4) return at;
    at++;
  }
  var word = (base + at) / 4;
  var lastWord = Math.floor((base + size) / 4);
  while (word < lastWord) {
    var w = words[word];
    if (((w & (w << 1)) & 0x80808080) !== 0) {
      at = word * 4 - base;
      for (var i = 0; i < 4; i++, at++) if (bytes[at] >= 0xc4) return at;
    }
    word++;
  }
  for (at = Math.max(at, word * 4 - base); at < size; at++) if (bytes[at] >= 0xc4) return at;
  return size;
}

// The end of the UTF-8 character whose first byte (0xC4 or more) is at `at`, when it is well
// formed; else -1. The second byte's range excludes overlong forms, surrogates and code points
// past U+10FFFF, as the decoder does.
function latin1JsonCharEnd(bytes, at) {
  var first = bytes[at];
  var length = first < 0xe0 ? 2 : first < 0xf0 ? 3 : first < 0xf5 ? 4 : 0;
  if (length === 0 || at + length > bytes.length) return -1;
  var second = bytes[at + 1];
  if (second < (first === 0xe0 ? 0xa0 : first === 0xf0 ? 0x90 : 0x80)) return -1;
  if (second > (first === 0xed ? 0x9f : first === 0xf4 ? 0x8f : 0xbf)) return -1;
  for (var i = 2; i < length; i++) {
    if ((bytes[at + i] & 0xc0) !== 0x80) return -1;
  }
  return at + length;
}

function latin1JsonPoint(bytes, at, end) {
  var first = bytes[at];
  if (end - at === 2) return ((first & 0x1f) << 6) | (bytes[at + 1] & 0x3f);
  if (end - at === 3) return ((first & 0x0f) << 12) | ((bytes[at + 1] & 0x3f) << 6) | (bytes[at + 2] & 0x3f);
  return ((first & 0x07) << 18) | ((bytes[at + 1] & 0x3f) << 12) | ((bytes[at + 2] & 0x3f) << 6) | (bytes[at + 3] & 0x3f);
}

function latin1JsonWriteEscape(out, to, unit) {
  out[to] = 0x5c;
  out[to + 1] = 0x75;
  for (var shift = 12, i = 2; shift >= 0; shift -= 4, i++) out[to + i] = LATIN1_JSON_HEX.charCodeAt((unit >> shift) & 15);
  return to + 6;
}

function latin1JsonShare(bytes) {
  var size = bytes.length;
  var words = new Uint32Array(bytes.buffer, 0, bytes.buffer.byteLength >> 2);
  var at = latin1JsonNextLead(bytes, words, 0);
  if (at === size) return { bytes: bytes, leading: -1 };
  // An escape is at most eight bytes longer than its character: room counted before it is made.
  var leads = 0;
  for (var lead = at; lead < size; lead = latin1JsonNextLead(bytes, words, lead + 1)) leads++;
  var out = new Uint8Array(size + 8 * leads);
  var to = 0;
  var from = 0;
  var leading = -1;
  for (; at < size; at = latin1JsonNextLead(bytes, words, at)) {
    var end = latin1JsonCharEnd(bytes, at);
    if (end < 0) {
      at++;
      continue;
    }
    var before = at - 1;
    while (before >= 0 && bytes[before] === 0x5c) before--;
    var run = at - 1 - before;
    if (run % 2 === 1 && before >= 0) {
      // "\ş" must stay an error.
      at = end;
      continue;
    }
    if (before < 0) leading = run;
    out.set(bytes.subarray(from, at), to);
    to += at - from;
    var point = latin1JsonPoint(bytes, at, end);
    if (point > 0xffff) {
      to = latin1JsonWriteEscape(out, to, 0xd800 + ((point - 0x10000) >> 10));
      to = latin1JsonWriteEscape(out, to, 0xdc00 + ((point - 0x10000) & 0x3ff));
    } else {
      to = latin1JsonWriteEscape(out, to, point);
    }
    from = at = end;
  }
  out.set(bytes.subarray(from), to);
  to += size - from;
  return { bytes: out.subarray(0, to), leading: leading };
}

function latin1JsonJoined(texts, leadings) {
  var shares = texts.slice();
  // Backslashes at the end of the shares before the one at `index`, counted across them.
  function backslashesBefore(index) {
    var count = 0;
    for (var i = index - 1; i >= 0; i--) {
      var share = shares[i];
      var at = share.length - 1;
      while (at >= 0 && share.charCodeAt(at) === 0x5c) at--;
      count += share.length - 1 - at;
      if (at >= 0) break;
    }
    return count;
  }
  for (var i = 0; i < shares.length; i++) {
    var run = leadings[i];
    if (run >= 0 && (run + backslashesBefore(i)) % 2 === 1) {
      var unit = parseInt(shares[i].slice(run + 2, run + 6), 16);
      shares[i] = shares[i].slice(0, run) + String.fromCharCode(unit) + shares[i].slice(run + 6);
    }
  }
  return shares.join('');
}

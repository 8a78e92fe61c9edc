// The deflater of a long request's parts, run in the page's workers (bridge_protocol.cpp makes
// them). WebKit carries a body from the page to the host at about 110 MB/s here and copies each
// one on the window's main thread; a stored payload's JSON deflates several times over. The
// engine's own CompressionStream works at a fixed, slow level (about 8 MB/s a worker here), so
// the parts are deflated here instead, for speed over size: greedy matches found through one
// probe of a hash of four bytes, in one block of the fixed codes (about a fifth of the text's
// size). The stream has zlib's framing, so that the host's inflater checks the Adler-32 of the
// bytes it gives back against the page's: a fault in this coder is refused, never stored.
//
// zlibDeflate(bytes) -> { buffer, size }: the stream is the first `size` bytes of `buffer`.

var DEFLATE_HASH_BITS = 16;
var DEFLATE_WINDOW = 32768;
var DEFLATE_MAX_MATCH = 258;
var ADLER_BASE = 65521;
// Bytes summed before each reduction; the sums stay within 32-bit integers.
var ADLER_STRIDE = 3800;

// A fixed code's bits in the order deflate writes them (last bit first).
function reversedBits(code, length) {
  var out = 0;
  for (var i = 0; i < length; i++) {
    out = (out << 1) | (code & 1);
    code >>= 1;
  }
  return out;
}

// Each literal's code, and each match length's code with its extra bits behind it.
var literalCodes = new Uint16Array(256);
var literalBits = new Uint8Array(256);
var lengthCodes = new Uint32Array(DEFLATE_MAX_MATCH + 1);
var lengthBits = new Uint8Array(DEFLATE_MAX_MATCH + 1);
// Each distance's symbol; a distance's code is its symbol's code with the extra bits behind it.
var distanceSymbols = new Uint8Array(DEFLATE_WINDOW + 1);
var distanceCodes = new Uint8Array(30);
var DISTANCE_BASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049,
  3073, 4097, 6145, 8193, 12289, 16385, 24577];
var DISTANCE_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13];
(function () {
  for (var c = 0; c < 256; c++) {
    literalCodes[c] = c < 144 ? reversedBits(0x30 + c, 8) : reversedBits(0x190 + c - 144, 9);
    literalBits[c] = c < 144 ? 8 : 9;
  }
  var lengthBase = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163,
    195, 227, 258];
  var lengthExtra = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
  for (var s = 0; s < lengthBase.length; s++) {
    var symbol = 257 + s;
    var bits = symbol < 280 ? 7 : 8;
    var code = symbol < 280 ? reversedBits(symbol - 256, 7) : reversedBits(0xc0 + symbol - 280, 8);
    // 258 has a symbol of its own, though the one before could also spell it.
    var last = s === lengthBase.length - 1 ? DEFLATE_MAX_MATCH : Math.min(DEFLATE_MAX_MATCH - 1, lengthBase[s + 1] - 1);
    for (var length = lengthBase[s]; length <= last; length++) {
      lengthCodes[length] = code | ((length - lengthBase[s]) << bits);
      lengthBits[length] = bits + lengthExtra[s];
    }
  }
  for (var d = 0; d < DISTANCE_BASE.length; d++) {
    distanceCodes[d] = reversedBits(d, 5);
    var end = d === DISTANCE_BASE.length - 1 ? DEFLATE_WINDOW : DISTANCE_BASE[d + 1] - 1;
    for (var distance = DISTANCE_BASE[d]; distance <= end; distance++) distanceSymbols[distance] = d;
  }
})();

// Where a four-byte sequence was last seen, plus one (0: not yet).
var lastSeen = new Int32Array(1 << DEFLATE_HASH_BITS);

function adler32(bytes) {
  var a = 1;
  var b = 0;
  for (var at = 0; at < bytes.length;) {
    var end = Math.min(bytes.length, at + ADLER_STRIDE);
    for (; at < end; at++) {
      a += bytes[at];
      b += a;
    }
    a %= ADLER_BASE;
    b %= ADLER_BASE;
  }
  return ((b << 16) | a) >>> 0;
}

function zlibDeflate(input) {
  var size = input.length;
  // A literal takes at most 9 bits and a match fewer bits than the literals it stands for.
  var out = new Uint8Array(size + (size >> 3) + 16);
  out[0] = 0x78; // deflate with a 32 KiB window
  out[1] = 0x01; // no dictionary, the fastest level; the header's check
  var at = 2;
  // Bits not yet written, lowest first: the last block, of the fixed codes.
  var held = 3;
  var count = 3;
  lastSeen.fill(0);
  var i = 0;
  var lastStart = size - 4;
  while (i < size) {
    // The last three bytes start no match of four: they go as literals.
    var seen = -1;
    if (i <= lastStart) {
      var word = input[i] | (input[i + 1] << 8) | (input[i + 2] << 16) | (input[i + 3] << 24);
      var slot = Math.imul(word, 0x9e3779b1) >>> (32 - DEFLATE_HASH_BITS);
      seen = lastSeen[slot] - 1;
      lastSeen[slot] = i + 1;
    }
    if (seen >= 0 && i - seen <= DEFLATE_WINDOW &&
        input[seen] === input[i] && input[seen + 1] === input[i + 1] && input[seen + 2] === input[i + 2] && input[seen + 3] === input[i + 3]) {
      var length = 4;
      var most = Math.min(DEFLATE_MAX_MATCH, size - i);
      while (length < most && input[seen + length] === input[i + length]) length++;
      var distance = i - seen;
      held |= lengthCodes[length] << count;
      count += lengthBits[length];
      while (count >= 8) {
        out[at++] = held;
        held >>>= 8;
        count -= 8;
      }
      var symbol = distanceSymbols[distance];
      held |= (distanceCodes[symbol] | ((distance - DISTANCE_BASE[symbol]) << 5)) << count;
      count += 5 + DISTANCE_EXTRA[symbol];
      i += length;
      // The match's last start is remembered too: the next one often follows on from it.
      if (i <= lastStart) {
        var back = i - 1;
        var tail = input[back] | (input[back + 1] << 8) | (input[back + 2] << 16) | (input[back + 3] << 24);
        lastSeen[Math.imul(tail, 0x9e3779b1) >>> (32 - DEFLATE_HASH_BITS)] = back + 1;
      }
    } else {
      var literal = input[i++];
      held |= literalCodes[literal] << count;
      count += literalBits[literal];
    }
    while (count >= 8) {
      out[at++] = held;
      held >>>= 8;
      count -= 8;
    }
  }
  // The end of the block (seven zero bits), then the last byte's rest as zeros.
  count += 7;
  while (count > 0) {
    out[at++] = held;
    held >>>= 8;
    count -= 8;
  }
  var check = adler32(input);
  out[at++] = check >>> 24;
  out[at++] = (check >>> 16) & 255;
  out[at++] = (check >>> 8) & 255;
  out[at++] = check & 255;
  return { buffer: out.buffer, size: at };
}

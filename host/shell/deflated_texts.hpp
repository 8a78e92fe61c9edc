// An answer's long texts, deflated for the way to the page. WebKit carries an answer from a
// custom scheme to the page a few kilobytes at a time, at some 40 MB/s on this kind of machine:
// a stored payload of 39 MB took a second to cross, most of a start. Deflated, the same payload
// is about 5 MB, made in tens of milliseconds on the worker threads, and the page inflates it
// with its own DecompressionStream.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pelvar::shell {

struct DeflatedPieces {
  std::vector<std::string> pieces;  // each deflated on its own
  std::vector<std::size_t> sizes;   // the bytes of the texts each piece holds
};

// The texts, one after the other, cut about every `piece_bytes` bytes; each piece deflated on
// its own (raw deflate, without zlib or gzip framing) so that the pieces are made at once on
// several threads and inflated at once by the page. A cut never falls inside a UTF-8 character:
// it moves back to the character's first byte, so that the page's workers each decode their own
// piece to text as well.
DeflatedPieces deflate_in_pieces(const std::vector<std::string>& texts, std::size_t piece_bytes);

}  // namespace pelvar::shell

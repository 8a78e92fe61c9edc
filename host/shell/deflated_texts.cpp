#include "shell/deflated_texts.hpp"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace pelvar::shell {

namespace {

// The fastest level: the texts are JSON of repeated shapes, which even it shrinks about
// eightfold; a higher level costs several times the time for a few percent less.
constexpr int kLevel = 1;

// Bytes [from, to) of the texts laid end to end, deflated.
std::string deflate_range(const std::vector<std::string>& texts, std::size_t from, std::size_t to) {
  z_stream stream{};
  if (deflateInit2(&stream, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("the answer could not be deflated");
  }
  std::string out(deflateBound(&stream, to - from), '\0');
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  std::size_t start = 0;  // where the current text begins in the whole
  for (const auto& text : texts) {
    const std::size_t end = start + text.size();
    if (end > from && start < to) {
      const std::size_t first = std::max(from, start) - start;
      const std::size_t last = std::min(to, end) - start;
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + first));
      stream.avail_in = static_cast<uInt>(last - first);
      deflate(&stream, Z_NO_FLUSH);
    }
    start = end;
  }
  const int finished = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (finished != Z_STREAM_END) throw std::runtime_error("the answer could not be deflated");
  return out;
}

// Where the pieces of the texts laid end to end begin, and the end: every `piece_bytes` bytes,
// each cut moved back over at most three UTF-8 continuation bytes (a character's longest tail)
// to the first byte of the character it fell in. Bytes that are not UTF-8 are cut where they fall.
std::vector<std::size_t> cuts_of(const std::vector<std::string>& texts, std::size_t piece_bytes) {
  std::vector<std::size_t> starts;  // where each text begins in the whole
  std::size_t total = 0;
  for (const auto& text : texts) {
    starts.push_back(total);
    total += text.size();
  }
  const auto byte_at = [&](std::size_t at) {
    const std::size_t i = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
    return static_cast<unsigned char>(texts[i][at - starts[i]]);
  };
  const auto continues = [&](std::size_t at) { return (byte_at(at) & 0xC0) == 0x80; };
  std::vector<std::size_t> cuts{0};
  while (cuts.back() + piece_bytes < total) {
    std::size_t cut = cuts.back() + piece_bytes;
    std::size_t back = 0;
    while (back < 3 && cut - back > cuts.back() + 1 && continues(cut - back)) ++back;
    if (!continues(cut - back)) cut -= back;
    cuts.push_back(cut);
  }
  if (total > 0) cuts.push_back(total);
  return cuts;
}

}  // namespace

DeflatedPieces deflate_in_pieces(const std::vector<std::string>& texts, std::size_t piece_bytes) {
  const std::vector<std::size_t> cuts = cuts_of(texts, piece_bytes);
  const std::size_t count = cuts.size() - 1;
  DeflatedPieces out;
  for (std::size_t i = 0; i < count; ++i) out.sizes.push_back(cuts[i + 1] - cuts[i]);
  std::vector<std::string>& pieces = out.pieces;
  pieces.resize(count);
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      try {
        pieces[i] = deflate_range(texts, cuts[i], cuts[i + 1]);
      } catch (...) {
        if (!failed.exchange(true)) failure = std::current_exception();
      }
    }
  };
  const std::size_t helpers = std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency())) - (count > 0 ? 1 : 0);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (auto& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
  return out;
}

}  // namespace pelvar::shell

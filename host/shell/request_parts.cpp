#include "shell/request_parts.hpp"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <memory>

#include "shell/large_text.hpp"

namespace pelvar::shell {

namespace {

constexpr std::size_t kTransferNameDigits = 32;

bool is_transfer_name(std::string_view name) {
  return name.size() == kTransferNameDigits &&
         std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

std::optional<PartLabel> read_part_label(const char* value) {
  if (value == nullptr) return std::nullopt;
  const std::string_view text(value);
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos || !is_transfer_name(text.substr(0, slash))) return std::nullopt;
  const std::string_view digits = text.substr(slash + 1);
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || number >= kMaxParts) return std::nullopt;
  return PartLabel{std::string(text.substr(0, slash)), number};
}

std::variant<std::string, BodyRefusal> inflate_part(std::string_view deflated, std::size_t limit) {
  const BodyRefusal corrupt{"a part of the request is not whole deflated data"};
  z_stream stream{};
  if (deflated.size() > std::numeric_limits<uInt>::max() || inflateInit(&stream) != Z_OK) return corrupt;
  const std::unique_ptr<z_stream, int (*)(z_stream*)> ending(&stream, inflateEnd);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  stream.avail_in = static_cast<uInt>(deflated.size());
  // Room for one byte past the limit: a part that fills it is refused without inflating further.
  // The text is lengthened only by what the next step may fill (see read_body_stream).
  constexpr std::size_t step = std::size_t{1} << 20;
  std::string out = text_with_room(limit + 1);
  for (;;) {
    const std::size_t held = out.size();
    out.resize(std::min(held + step, limit + 1));
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + held);
    stream.avail_out = static_cast<uInt>(out.size() - held);
    const int status = inflate(&stream, Z_NO_FLUSH);
    out.resize(out.size() - stream.avail_out);
    if (out.size() > limit) return BodyRefusal{"a part of the request inflates past " + std::to_string(limit) + " bytes"};
    if (status == Z_STREAM_END) return stream.avail_in == 0 ? std::variant<std::string, BodyRefusal>(std::move(out)) : corrupt;
    // Z_BUF_ERROR with room left: the stream ended early.
    if (status != Z_OK && !(status == Z_BUF_ERROR && stream.avail_out == 0)) return corrupt;
  }
}

void RequestParts::join(Transfer& transfer, std::string part) {
  // The part and the waiting ones that follow on from it are joined together: a part that came
  // late (the page sends a part it deflated anew after those it kept from its last request)
  // brings all of those with it, and they get their room at once instead of moving it up step by
  // step, each move a copy into memory not touched before.
  std::size_t run = part.size();
  for (auto found = transfer.waiting.find(transfer.next + 1); found != transfer.waiting.end();
       found = transfer.waiting.find(found->first + 1)) {
    run += found->second.size();
  }
  std::string& joined = transfer.joined;
  if (joined.empty()) {
    // Room for several parts of a part's full size at first, then twice the room each time: a
    // copy of what is joined now and then, while later parts are still on their way.
    joined = text_with_room(std::max(16 * std::max(part.size(), kPartChars), run));
  } else if (joined.capacity() - joined.size() < run) {
    move_to_room(joined, std::max(2 * joined.capacity(), joined.size() + run));
  }
  joined += part;
  ++transfer.next;
  for (auto found = transfer.waiting.find(transfer.next); found != transfer.waiting.end(); found = transfer.waiting.find(transfer.next)) {
    joined += found->second;
    transfer.waiting.erase(found);
    ++transfer.next;
  }
}

RequestParts::Transfers::iterator RequestParts::drop(Transfers::iterator transfer) {
  held_ -= transfer->second.bytes;
  return transfers_.erase(transfer);
}

std::optional<std::string> RequestParts::keep(const PartLabel& part, const std::string& command, std::string bytes) {
  std::lock_guard lock(mutex_);
  auto transfer = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t.first == part.transfer; });
  if (transfer == transfers_.end()) {
    transfers_.emplace_back(part.transfer, Transfer{});
    transfer = std::prev(transfers_.end());
    transfer->second.command = command;
  }
  Transfer& own = transfer->second;
  if (own.command != command) return "a part of another command's request";
  if (part.number < own.next || own.waiting.contains(part.number)) return "a part that arrived twice";
  if (bytes.size() > budget_ - own.bytes) {
    drop(transfer);
    return "the request is larger than " + std::to_string(budget_ >> 20) + " MiB";
  }
  // Parts that no final request took (a page reloaded mid-transfer) make room, oldest first.
  for (auto other = transfers_.begin(); held_ + bytes.size() > budget_ && other != transfers_.end();) {
    other = other == transfer ? std::next(other) : drop(other);
  }
  held_ += bytes.size();
  own.bytes += bytes.size();
  if (part.number != own.next) {
    own.waiting.emplace(part.number, std::move(bytes));
    return std::nullopt;
  }
  join(own, std::move(bytes));
  return std::nullopt;
}

std::variant<std::string, BodyRefusal> RequestParts::take(const PartLabel& final_request, const std::string& command) {
  Transfer transfer;
  {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t.first == final_request.transfer; });
    if (found == transfers_.end()) return BodyRefusal{"a part of the request is missing"};
    transfer = std::move(found->second);
    held_ -= transfer.bytes;
    transfers_.erase(found);
  }
  if (transfer.command != command) return BodyRefusal{"a part of another command's request"};
  if (transfer.next != final_request.number || !transfer.waiting.empty()) return BodyRefusal{"a part of the request is missing"};
  return std::move(transfer.joined);
}

}  // namespace pelvar::shell

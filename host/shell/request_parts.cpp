#include "shell/request_parts.hpp"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>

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
  // The part and the waiting ones that follow on from it are joined together: they get their room
  // at once instead of moving it up step by step, each move a copy into memory not touched before.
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

void RequestParts::join_in_front(Transfer& transfer, std::string part) {
  // The page sends a part it deflated anew after those it kept from its last request: a quick
  // completion's first part comes after the ten that hold the year of orders, which are joined by
  // then. Moving them up inside their room costs a few milliseconds; copying them into fresh room
  // behind the late part cost tens, on the path of the command the page waits for, since memory
  // first touched is what is dear on this kind of machine, not moving bytes already mapped.
  std::vector<std::string> front;  // the part just before the run first, then the ones before it
  front.push_back(std::move(part));
  for (std::size_t number = transfer.first - 1; number > 0;) {
    const auto found = transfer.waiting.find(--number);
    if (found == transfer.waiting.end()) break;
    front.push_back(std::move(found->second));
    transfer.waiting.erase(found);
  }
  std::size_t bytes = 0;
  for (const auto& each : front) bytes += each.size();
  std::string& joined = transfer.joined;
  const std::size_t behind = joined.size();
  if (joined.capacity() - behind < bytes) {
    // No room left behind the run to move it up into: it is copied behind them into larger room.
    std::string larger = text_with_room(std::max(2 * joined.capacity(), behind + bytes));
    for (auto each = front.rbegin(); each != front.rend(); ++each) larger += *each;
    larger += joined;
    joined.swap(larger);
  } else {
    joined.resize(behind + bytes);
    std::memmove(joined.data() + bytes, joined.data(), behind);
    char* at = joined.data();
    for (auto each = front.rbegin(); each != front.rend(); ++each) at = std::copy(each->begin(), each->end(), at);
  }
  transfer.first -= front.size();
}

RequestParts::Transfers::iterator RequestParts::find_or_begin(const std::string& name, const std::string& command) {
  const auto found = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t.first == name; });
  if (found != transfers_.end()) return found;
  transfers_.emplace_back(name, Transfer{});
  const auto begun = std::prev(transfers_.end());
  begun->second.command = command;
  return begun;
}

void RequestParts::refuse(Transfers::iterator transfer, const std::string& reason, Finals& finals) {
  Transfer& own = transfer->second;
  held_ -= own.bytes;
  own.bytes = 0;
  own.joined = std::string();
  own.waiting.clear();
  own.refused = reason;
  if (own.final_request) {
    finals.push_back([run = std::exchange(own.final_request, nullptr), reason] { run(BodyRefusal{reason}); });
  }
}

void RequestParts::finish_if_whole(Transfers::iterator transfer, Finals& finals) {
  Transfer& own = transfer->second;
  if (!own.final_request || own.first != 0 || own.next != own.count || !own.waiting.empty()) return;
  finals.push_back([run = std::exchange(own.final_request, nullptr), tail = std::move(own.joined)]() mutable { run(std::move(tail)); });
  held_ -= own.bytes;
  transfers_.erase(transfer);
}

void RequestParts::forget_old_refusals() {
  // A refused transfer is remembered, holding nothing, so that its final request and its parts
  // still on their way are refused instead of waiting; the last few are enough for that.
  constexpr std::size_t remembered = 16;
  std::size_t refused = std::count_if(transfers_.begin(), transfers_.end(), [](const auto& t) { return t.second.refused.has_value(); });
  for (auto transfer = transfers_.begin(); refused > remembered && transfer != transfers_.end();) {
    if (transfer->second.refused && !transfer->second.final_request) {
      transfer = transfers_.erase(transfer);
      --refused;
    } else {
      ++transfer;
    }
  }
}

std::optional<std::string> RequestParts::hold(Transfers::iterator transfer, const PartLabel& part, const std::string& command,
                                              Tail bytes, Finals& finals) {
  Transfer& own = transfer->second;
  if (own.refused) return own.refused;
  if (const auto* refusal = std::get_if<BodyRefusal>(&bytes)) return refusal->reason;
  if (own.command != command) return "a part of another command's request";
  if ((part.number >= own.first && part.number < own.next) || own.waiting.contains(part.number)) return "a part that arrived twice";
  if (own.count && part.number >= *own.count) return "a part past the request's count of parts";
  std::string& text = std::get<std::string>(bytes);
  if (text.size() > budget_ - own.bytes) return "the request is larger than " + std::to_string(budget_ >> 20) + " MiB";
  // Parts that no final request took (a page reloaded mid-transfer) make room, oldest first.
  for (auto other = transfers_.begin(); held_ + text.size() > budget_ && other != transfers_.end(); ++other) {
    if (other != transfer && other->second.bytes > 0) {
      refuse(other, "the request's parts were dropped to make room for another request", finals);
    }
  }
  held_ += text.size();
  own.bytes += text.size();
  if (own.first == own.next) own.first = own.next = part.number;  // the first part in begins the run
  if (part.number == own.next) {
    join(own, std::move(text));
  } else if (part.number + 1 == own.first) {
    join_in_front(own, std::move(text));
  } else {
    own.waiting.emplace(part.number, std::move(text));
  }
  finish_if_whole(transfer, finals);
  return std::nullopt;
}

RequestParts::Kept RequestParts::keep(const PartLabel& part, const std::string& command, Tail bytes) {
  Kept kept;
  std::lock_guard lock(mutex_);
  const auto transfer = find_or_begin(part.transfer, command);
  kept.refusal = hold(transfer, part, command, std::move(bytes), kept.finals);
  if (kept.refusal && !transfer->second.refused) refuse(transfer, *kept.refusal, kept.finals);
  forget_old_refusals();
  return kept;
}

std::optional<std::uint64_t> RequestParts::take(const PartLabel& final_request, const std::string& command, FinalRequest run) {
  Finals finals;
  std::optional<std::string> refusal;
  std::optional<std::uint64_t> waiting;
  {
    std::lock_guard lock(mutex_);
    const auto transfer = find_or_begin(final_request.transfer, command);
    Transfer& own = transfer->second;
    const bool past_count = own.next > final_request.number ||
                            (!own.waiting.empty() && own.waiting.rbegin()->first >= final_request.number);
    if (own.refused) {
      refusal = own.refused;
    } else if (own.final_request) {
      refusal = "the request arrived twice";
    } else if (own.command != command || past_count) {
      refusal = own.command != command ? "a part of another command's request" : "a part past the request's count of parts";
      refuse(transfer, *refusal, finals);
    } else {
      own.count = final_request.number;
      own.final_request = std::move(run);
      own.ticket = ++tickets_;
      waiting = own.ticket;
      finish_if_whole(transfer, finals);
      if (!finals.empty()) waiting.reset();
    }
    forget_old_refusals();
  }
  if (refusal) run(BodyRefusal{*refusal});
  for (auto& answer : finals) answer();
  return waiting;
}

void RequestParts::give_up(std::uint64_t waiting, const std::string& reason) {
  Finals finals;
  {
    std::lock_guard lock(mutex_);
    const auto transfer = std::find_if(transfers_.begin(), transfers_.end(),
                                       [&](const auto& t) { return t.second.final_request && t.second.ticket == waiting; });
    if (transfer == transfers_.end()) return;
    refuse(transfer, reason, finals);
    forget_old_refusals();
  }
  for (auto& answer : finals) answer();
}

}  // namespace pelvar::shell

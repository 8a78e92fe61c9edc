// A large request body crosses from the page in parts. WebKit moves one body of tens of megabytes
// several times slower than the same bytes in parts of a few megabytes, and holds the window's
// main thread while it does; so the page script sends a long text as part requests and then one
// final request whose body is the JSON line. Every part is a bridge request like any other: the
// invoke key, the command and the page's origin are checked on its headers before its body is
// read. Each part crosses deflated and is inflated here, on the worker that read it. The parts
// wait here, keyed by the transfer's name, until the final request takes them.
//
// The page sends the final request as soon as it has posted every part, without waiting for their
// answers (its thread may be held long before it could handle them), so requests come in any
// order: a final request that finds its parts not all in waits for them here, without holding a
// worker (the parts need workers to be read), and is answered by whichever part completes its
// transfer, or fails with the refusal of any of its parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/bridge_protocol.hpp"

namespace pelvar::shell {

struct PartLabel {
  std::string transfer;
  std::size_t number = 0;  // the part's index, or the final request's count of parts
};

// The label of a header value; nothing for a malformed one or a number of kMaxParts or more.
std::optional<PartLabel> read_part_label(const char* value);

// A part's bytes from its body, deflated in zlib's format. Refused when the body is not one whole
// stream of that format (bytes after its end included) or its Adler-32 does not match, and as soon
// as it would inflate to more than `limit` bytes: a small body that inflates without end is never
// held past the limit.
std::variant<std::string, BodyRefusal> inflate_part(std::string_view deflated, std::size_t limit = kMaxPartBytes);

class RequestParts {
 public:
  // A transfer's tail (its parts 0 to count-1 joined in order) or why it will not come.
  using Tail = std::variant<std::string, BodyRefusal>;
  // What a final request does with its tail.
  using FinalRequest = std::function<void(Tail)>;
  // Final requests answered while the store was locked, run by the caller once it is not.
  using Finals = std::vector<std::function<void()>>;

  // What keeping a part led to: the part's own refusal, if any, and the final requests it
  // answered (its transfer's, now whole or refused, or those of transfers dropped to make room),
  // to be run by the caller once it has answered the part.
  struct Kept {
    std::optional<std::string> refusal;
    Finals finals;
  };

  // `budget`: the most bytes of parts held at once, and of any one transfer.
  explicit RequestParts(std::size_t budget = kMaxBodyBytes) : budget_(budget) {}

  // Keeps one part of a transfer of `command`, given inflated or refused. A part that is refused
  // refuses its whole transfer: its parts are let go, and its final request fails with the part's
  // refusal, whether it waits already or comes later. Refused besides the part's own refusal: a
  // part whose transfer was begun by another command, one that arrives twice, one past the count
  // its final request gave, and one that would take its transfer past the budget. When all
  // transfers together would pass it, the oldest others are dropped: a page that was reloaded
  // mid-transfer leaves parts no one takes.
  Kept keep(const PartLabel& part, const std::string& command, Tail bytes);

  // Hands `run` the tail of its transfer, taken out of the store: at once, on this
  // thread, when the parts are all in or the transfer was refused; otherwise later, on the thread
  // that keeps the part completing it or refusing it. Refused when a part of it was refused (its
  // refusal), when the transfer was of another command, or when a final request of it already
  // waits. Returns the number to give up() with when the final request waits.
  std::optional<std::uint64_t> take(const PartLabel& final_request, const std::string& command, FinalRequest run);

  // Fails the final request that waits under `waiting`, unless it has been answered already, and
  // refuses its transfer: `reason` says why (its parts did not all come in time).
  void give_up(std::uint64_t waiting, const std::string& reason);

 private:
  // The parts are joined as they come: the tail is whole when the final request arrives, instead
  // of being copied together then, while the page waits. The first part to arrive begins the
  // joined run, whatever its number; a part that follows on from the run is added behind it, one
  // that comes just before it is put in front of it, and any other waits until it is next to it.
  struct Transfer {
    std::string command;
    std::string joined;                          // parts `first` to `next` - 1
    std::size_t first = 0;
    std::size_t next = 0;
    std::map<std::size_t, std::string> waiting;  // parts not next to the run
    std::size_t bytes = 0;
    // Why it was refused: it holds no parts then, and answers its final request with this.
    std::optional<std::string> refused;
    // The final request, when it came before the parts were all in.
    std::optional<std::size_t> count;
    FinalRequest final_request;
    std::uint64_t ticket = 0;
  };
  using Transfers = std::list<std::pair<std::string, Transfer>>;

  // Joins the next part, and the waiting parts that follow on from it.
  static void join(Transfer& transfer, std::string part);
  // Puts the part just before the run, and the waiting parts that lead up to it, in front of it.
  static void join_in_front(Transfer& transfer, std::string part);
  // The part's refusal, or nothing once it is held.
  std::optional<std::string> hold(Transfers::iterator transfer, const PartLabel& part, const std::string& command, Tail bytes,
                                  Finals& finals);
  // The named transfer, begun for `command` when none is held under that name: a part or the
  // final request may be the first of its transfer to arrive.
  Transfers::iterator find_or_begin(const std::string& name, const std::string& command);
  // Lets go of the transfer's parts and keeps it as refused, failing its waiting final request.
  void refuse(Transfers::iterator transfer, const std::string& reason, Finals& finals);
  // Hands a waiting final request the whole tail, once the parts are all in.
  void finish_if_whole(Transfers::iterator transfer, Finals& finals);
  // Forgets the oldest refused transfers past the few remembered.
  void forget_old_refusals();

  std::mutex mutex_;
  std::size_t budget_;
  std::size_t held_ = 0;
  std::uint64_t tickets_ = 0;
  Transfers transfers_;  // oldest first
};

}  // namespace pelvar::shell

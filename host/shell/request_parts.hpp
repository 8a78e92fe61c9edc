// A large request body crosses from the page in parts. WebKit moves one body of tens of megabytes
// several times slower than the same bytes in parts of a few megabytes, and holds the window's
// main thread while it does; so the page script sends a long text as part requests and then one
// final request whose body is the JSON line. Every part is a bridge request like any other: the
// invoke key, the command and the page's origin are checked on its headers before its body is
// read. Each part crosses deflated and is inflated here, on the worker that read it. The parts
// wait here, keyed by the transfer's name, until the final request takes them.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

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
  // `budget`: the most bytes of parts held at once, and of any one transfer.
  explicit RequestParts(std::size_t budget = kMaxBodyBytes) : budget_(budget) {}

  // Keeps one part of a transfer of `command`. Refuses a part whose transfer was begun by
  // another command, one that arrives twice, and one that would take its transfer past the
  // budget (the transfer is then dropped whole). When all transfers together would pass it, the
  // oldest others are dropped: a page that was reloaded mid-transfer leaves parts no one takes.
  std::optional<std::string> keep(const PartLabel& part, const std::string& command, std::string bytes);

  // The tail of a transfer: its parts 0 to count-1 in order, taken out of the store; the final
  // request's own body comes before it. Refused when a part is missing or the transfer was of
  // another command, or when no part of it is held.
  std::variant<std::string, BodyRefusal> take(const PartLabel& final_request, const std::string& command);

 private:
  // The parts are joined as they come: the tail is whole when the final request arrives, instead
  // of being copied together then, while the page waits. A part that comes before one it follows
  // waits until that one is in.
  struct Transfer {
    std::string command;
    std::string joined;                          // parts 0 to `next` - 1
    std::size_t next = 0;
    std::map<std::size_t, std::string> waiting;  // parts after a missing one
    std::size_t bytes = 0;
  };
  // Joins the next part, and the waiting parts that follow on from it.
  static void join(Transfer& transfer, std::string part);
  using Transfers = std::list<std::pair<std::string, Transfer>>;
  Transfers::iterator drop(Transfers::iterator transfer);

  std::mutex mutex_;
  std::size_t budget_;
  std::size_t held_ = 0;
  Transfers transfers_;  // oldest first
};

}  // namespace pelvar::shell

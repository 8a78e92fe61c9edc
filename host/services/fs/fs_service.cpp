/*
 * Serves text-file reads and writes, checking each path against the shared `allowed_` set before
 * the file is touched. A read takes its path from the JSON arguments and answers with raw bytes; a
 * write takes it percent-encoded from a header, leaving the body to hold the file content, and
 * hands that body to the durable replacement. Failures of the file calls come back as error
 * responses.
 */
#include "services/fs/fs_service.hpp"

#include <array>
#include <cerrno>

#include <glib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/fs/durable_file.hpp"

namespace pelvar::services {
namespace {

using shell::InvokeResponse;

// The `path` header carries the path percent-encoded; a malformed encoding decodes to nothing.
std::string decoded_header_path(const shell::InvokeRequest& request) {
  const auto found = request.headers.find("path");
  if (found == request.headers.end()) return {};
  char* decoded = g_uri_unescape_string(found->second.c_str(), nullptr);
  if (!decoded) return {};
  std::string path(decoded);
  g_free(decoded);
  return path;
}

Outcome<std::string> read_whole_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Outcome<std::string>::fail(system_error_text("could not open " + path));
  std::string content;
  std::array<char, 1 << 16> buffer{};
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    // A signal can interrupt the read before any byte arrives; the same read is then tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The text is built before the close, which could change errno.
      Outcome<std::string> failed = Outcome<std::string>::fail(system_error_text("could not read " + path));
      ::close(fd);
      return failed;
    }
    if (n == 0) break;
    content.append(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  return Outcome<std::string>::ok(std::move(content));
}

InvokeResponse forbidden(const std::string& path) {
  return InvokeResponse::fail("forbidden path: " + path);
}

}  // namespace

FsService::FsService(std::shared_ptr<const AllowedPaths> allowed) : allowed_(std::move(allowed)) {}

bool FsService::knows(std::string_view command) const {
  return command == "read_text_file" || command == "write_text_file";
}

void FsService::invoke(shell::InvokeRequest request, shell::Responder respond) {
  // Anything but the read command goes to the write, so `knows` must have accepted the command
  // first.
  respond(request.command == "read_text_file" ? read_text_file(request) : write_text_file(request));
}

InvokeResponse FsService::read_text_file(const shell::InvokeRequest& request) const {
  const auto found = request.args.find("path");
  // A missing or non-text path becomes an empty one and meets the same check.
  const std::string path = found != request.args.end() && found->is_string() ? found->get<std::string>() : "";
  if (!allowed_->allows(path)) return forbidden(path);
  Outcome<std::string> content = read_whole_file(path);
  if (!content.succeeded()) return InvokeResponse::fail(content.error);
  return InvokeResponse::raw(std::move(*content.value));
}

InvokeResponse FsService::write_text_file(const shell::InvokeRequest& request) const {
  const std::string path = decoded_header_path(request);
  if (!allowed_->allows(path)) return forbidden(path);
  // A replaced file keeps its permissions; a new one gets the usual ones.
  struct stat existing {};
  // The mask drops the file-type bits: a regular file's 0100600 becomes 0600. `stat` follows
  // links, so for a link this is the mode of the file at its end.
  const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0666;
  if (auto error = replace_file_durably(path, bytes_writer(request.raw_body), mode)) {
    return InvokeResponse::fail(*error);
  }
  return InvokeResponse::json(nullptr);
}

}  // namespace pelvar::services

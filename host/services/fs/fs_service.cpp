#include "services/fs/fs_service.hpp"

#include <fstream>
#include <sstream>

#include <glib.h>
#include <sys/stat.h>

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

InvokeResponse forbidden(const std::string& path) {
  return InvokeResponse::fail("forbidden path: " + path);
}

}  // namespace

FsService::FsService(std::shared_ptr<const AllowedPaths> allowed) : allowed_(std::move(allowed)) {}

bool FsService::knows(std::string_view command) const {
  return command == "read_text_file" || command == "write_text_file";
}

void FsService::invoke(shell::InvokeRequest request, shell::Responder respond) {
  respond(request.command == "read_text_file" ? read_text_file(request) : write_text_file(request));
}

InvokeResponse FsService::read_text_file(const shell::InvokeRequest& request) const {
  const auto found = request.args.find("path");
  const std::string path = found != request.args.end() && found->is_string() ? found->get<std::string>() : "";
  if (!allowed_->allows(path)) return forbidden(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return InvokeResponse::fail(system_error_text("could not open " + path));
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return InvokeResponse::fail(system_error_text("could not read " + path));
  return InvokeResponse::raw(std::move(content).str());
}

InvokeResponse FsService::write_text_file(const shell::InvokeRequest& request) const {
  const std::string path = decoded_header_path(request);
  if (!allowed_->allows(path)) return forbidden(path);
  // A replaced file keeps its permissions; a new one gets the usual ones.
  struct stat existing {};
  const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0666;
  if (auto error = replace_file_durably(path, bytes_writer(request.raw_body), mode)) {
    return InvokeResponse::fail(*error);
  }
  return InvokeResponse::json(nullptr);
}

}  // namespace pelvar::services

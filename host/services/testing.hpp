// Helpers for the services' tests: a temporary folder removed afterwards, and a synchronous call
// of a service that waits for its one answer.
#pragma once

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

#include <glib.h>

#include "shell/plugin.hpp"

namespace pelvar::testing {

class TempFolder {
 public:
  TempFolder() {
    gchar* made = g_dir_make_tmp("pelvar-test-XXXXXX", nullptr);
    path_ = made;
    g_free(made);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  // A copy would remove the same folder a second time, while the first owner still used it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The stream is a temporary, so the content is flushed and the file closed before the function
// returns; what the file held before is replaced.
inline void write_file(const std::filesystem::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// A file that cannot be opened reads as an empty string, just as an empty file does.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Blocks the calling thread until the service answers, be it inside invoke() or later from another
// thread; a second answer would make set_value throw.
inline shell::InvokeResponse call(shell::Plugin& service, shell::InvokeRequest request) {
  std::promise<shell::InvokeResponse> answer;
  auto future = answer.get_future();
  service.invoke(std::move(request), [&answer](shell::InvokeResponse r) { answer.set_value(std::move(r)); });
  return future.get();
}

// Leaves the request's other fields at their defaults.
inline shell::InvokeResponse call(shell::Plugin& service, std::string command, nlohmann::json args) {
  shell::InvokeRequest request;
  request.command = std::move(command);
  request.args = std::move(args);
  return call(service, std::move(request));
}

}  // namespace pelvar::testing

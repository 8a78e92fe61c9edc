#include "services/fs/durable_file.hpp"

#include <array>
#include <atomic>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace pelvar::services {

namespace {

// Writes all of `data`, retrying short writes and interrupted calls.
Error write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return system_error_text("write failed");
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return std::nullopt;
}

// A name beside the target that no other writer in this process uses at the same time.
std::filesystem::path temporary_sibling(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  const std::string suffix =
      ".pelvar-tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return target.parent_path() / ("." + target.filename().string() + suffix);
}

Error sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return system_error_text("could not open folder " + folder.string());
  const bool synced = ::fsync(fd) == 0;
  Error error = synced ? std::nullopt : Error(system_error_text("could not sync folder " + folder.string()));
  ::close(fd);
  return error;
}

}  // namespace

Error replace_file_durably(const std::filesystem::path& target, const ContentWriter& write,
                           mode_t mode) {
  const std::filesystem::path temporary = temporary_sibling(target);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return system_error_text("could not create " + temporary.string());

  Error error = write(fd);
  if (!error && ::fsync(fd) != 0) error = system_error_text("could not sync " + temporary.string());
  if (::close(fd) != 0 && !error) error = system_error_text("could not close " + temporary.string());
  if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = system_error_text("could not replace " + target.string());
  }
  if (error) {
    ::unlink(temporary.c_str());
    return error;
  }
  return sync_folder(target.parent_path());
}

ContentWriter bytes_writer(std::string_view bytes) {
  return [bytes](int fd) { return write_all(fd, bytes.data(), bytes.size()); };
}

ContentWriter file_copy_writer(const std::filesystem::path& source) {
  return [&source](int fd) -> Error {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return system_error_text("could not open " + source.string());
    std::array<char, 1 << 16> buffer{};
    Error error;
    for (;;) {
      const ssize_t n = ::read(in, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = system_error_text("could not read " + source.string());
        break;
      }
      if (n == 0) break;
      if ((error = write_all(fd, buffer.data(), static_cast<std::size_t>(n)))) break;
    }
    ::close(in);
    return error;
  };
}

}  // namespace pelvar::services

#include "services/fs/durable_file.hpp"

#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelvar::services {

namespace {

constexpr std::string_view temporary_marker = ".pelvar-tmp-";
constexpr int max_link_hops = 40;  // as the kernel allows when it resolves a path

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

// A name in `folder` that no other writer uses at the same time: the process and a counter, of
// a fixed length whatever the target's name, so the longest name a folder allows stays writable.
// Earlier writes put the target's name in front of the marker; the stale-file sweep knows both.
// A name that is already there was left by an earlier process that had this process's number
// (the sweep keeps it, the number being alive) and is passed over.
std::filesystem::path temporary_in(const std::filesystem::path& folder) {
  static std::atomic<unsigned> counter{0};
  for (;;) {
    std::filesystem::path name =
        folder / (std::string(temporary_marker) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    struct stat existing {};
    if (::lstat(name.c_str(), &existing) != 0) return name;
  }
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The writing process of one of our temporaries, or 0 when `name` is not one.
pid_t temporary_owner(std::string_view name) {
  const auto marker = name.rfind(temporary_marker);
  if (!name.starts_with('.') || marker == std::string_view::npos) return 0;
  const std::string_view tail = name.substr(marker + temporary_marker.size());
  const auto dash = tail.find('-');
  if (dash == std::string_view::npos || !all_digits(tail.substr(0, dash)) || !all_digits(tail.substr(dash + 1))) {
    return 0;
  }
  // A number no process can have (the folder is the user's; any name may be there) is no owner.
  pid_t owner = 0;
  const std::string_view digits = tail.substr(0, dash);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), owner);
  return error == std::errc{} && end == digits.data() + digits.size() ? owner : 0;
}

// Removes the temporaries that writers which no longer run left in `folder` when they were cut
// off (where unnamed files are not available). Only plain files named by our own pattern whose
// process is gone; a write of another running instance keeps its file.
void remove_stale_temporaries(const std::filesystem::path& folder) {
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
    const pid_t owner = temporary_owner(entry.path().filename().native());
    if (owner <= 0 || !entry.is_regular_file(code) || entry.is_symlink(code)) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    ::unlink(entry.path().c_str());
  }
}

// The file that `path` names once every link on the way is followed; a link that points
// nowhere yet gives the file it would create.
Outcome<std::filesystem::path> final_target(std::filesystem::path path) {
  for (int hops = 0; hops < max_link_hops; ++hops) {
    std::error_code code;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, code))) {
      return Outcome<std::filesystem::path>::ok(std::move(path));
    }
    const std::filesystem::path next = std::filesystem::read_symlink(path, code);
    if (code) return Outcome<std::filesystem::path>::fail("could not read the link " + path.string() + ": " + code.message());
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return Outcome<std::filesystem::path>::fail("too many levels of links at " + path.string());
}

Error sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return system_error_text("could not open folder " + folder.string());
  const bool synced = ::fsync(fd) == 0;
  Error error = synced ? std::nullopt : Error(system_error_text("could not sync folder " + folder.string()));
  ::close(fd);
  return error;
}

Error write_and_sync(int fd, const std::filesystem::path& shown_as, const ContentWriter& write) {
  Error error = write(fd);
  if (!error && ::fsync(fd) != 0) error = system_error_text("could not sync " + shown_as.string());
  if (::close(fd) != 0 && !error) error = system_error_text("could not close " + shown_as.string());
  return error;
}

struct Attempt {
  bool possible = true;  // false: the folder's file system has no unnamed files; nothing was written
  Error error;
};

// Writes the content into a file without a name in `folder`, which vanishes with the process if
// the write is cut off, and gives it the name `temporary` only once it is complete and synced.
Attempt write_unnamed(const std::filesystem::path& folder, const std::filesystem::path& temporary,
                      const ContentWriter& write, mode_t mode) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) return {false, std::nullopt};
  Error error = write(fd);
  if (!error && ::fsync(fd) != 0) error = system_error_text("could not sync a new file in " + folder.string());
  if (!error) {
    // Naming an unnamed file goes through its /proc entry, which needs no privilege.
    const std::string handle = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      ::close(fd);
      return {false, std::nullopt};
    }
  }
  ::close(fd);
  return {true, error};
}

// The same with a named temporary file, for file systems without unnamed files.
Error write_named(const std::filesystem::path& temporary, const ContentWriter& write, mode_t mode) {
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return system_error_text("could not create " + temporary.string());
  Error error = write_and_sync(fd, temporary, write);
  if (error) ::unlink(temporary.c_str());
  return error;
}

}  // namespace

Error replace_file_durably(const std::filesystem::path& target, const ContentWriter& write,
                           mode_t mode) {
  const Outcome<std::filesystem::path> file = final_target(target);
  if (!file.succeeded()) return file.error;
  const std::filesystem::path folder = file.value->parent_path();
  remove_stale_temporaries(folder);

  const std::filesystem::path temporary = temporary_in(folder);
  const Attempt unnamed = write_unnamed(folder, temporary, write, mode);
  if (unnamed.error) return unnamed.error;
  if (!unnamed.possible) {
    if (auto error = write_named(temporary, write, mode)) return error;
  }
  if (::rename(temporary.c_str(), file.value->c_str()) != 0) {
    Error error = system_error_text("could not replace " + file.value->string());
    ::unlink(temporary.c_str());
    return error;
  }
  return sync_folder(folder);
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

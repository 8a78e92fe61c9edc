// Order of steps, each ending the hook at its first failure:
//   1. no database file: success, nothing created (a first start has nothing to keep);
//   2. the marker exists: success, nothing touched (this version's copy was taken before);
//   3. create the version backup folder with its parents;
//   4. copy each existing source whose copy does not exist yet, through a synced temporary file
//      renamed into place, so a copy that exists is always complete; the log and its index are
//      taken from beside the file that the database's name leads to;
//   5. write the marker the same way, last, so its presence means every copy is on disk.
#include "startup_backup.hpp"

#include <array>
#include <string>
#include <system_error>

#include <glib.h>
#include <sys/stat.h>

#include "config/app_context.hpp"
#include "services/fs/durable_file.hpp"

namespace pelvar::bootstrap {
namespace {

constexpr std::string_view database_name = "pelvar.db";
// The database, then its write-ahead log and the log's index, each named by the database's name
// followed by this.
constexpr std::array<std::string_view, 3> file_suffixes = {"", "-wal", "-shm"};
constexpr std::string_view marker_text = "Pelvar database backup completed.";

// A path exists when its metadata can be read; any failure counts as absent.
bool path_exists(const std::filesystem::path& path, struct stat* info = nullptr) {
  struct stat unused {};
  return ::stat(path.c_str(), info ? info : &unused) == 0;
}

services::Error copy_database_file(const std::filesystem::path& source,
                                   const std::filesystem::path& destination) {
  struct stat info {};
  if (!path_exists(source, &info)) return std::nullopt;
  if (path_exists(destination)) return std::nullopt;
  if (auto error = services::replace_file_durably(
          destination, services::file_copy_writer(source), info.st_mode & 07777)) {
    return "could not copy " + source.string() + " to " + destination.string() + ": " + *error;
  }
  return std::nullopt;
}

// SQLite follows a link to the database (a user may keep it on another disk) and keeps the log
// and its index beside the file the link leads to, under that file's name: committed saves not
// yet in the database file are there, not beside the link.
std::filesystem::path database_itself(const std::filesystem::path& database) {
  std::error_code code;
  std::filesystem::path resolved = std::filesystem::canonical(database, code);
  return code ? database : resolved;
}

}  // namespace

std::filesystem::path application_folder() {
  return std::filesystem::path(g_get_user_data_dir()) / config::kApplicationIdentifier;
}

services::Error backup_database_before_upgrade(const std::filesystem::path& folder,
                                               std::string_view version) {
  const std::filesystem::path version_folder =
      folder / "backups" / ("before-" + std::string(version));
  const std::filesystem::path marker = version_folder / ".complete";

  if (!path_exists(folder / database_name)) return std::nullopt;
  if (path_exists(marker)) return std::nullopt;

  std::error_code code;
  std::filesystem::create_directories(version_folder, code);
  if (code) {
    return "could not create the backup folder " + version_folder.string() + ": " + code.message();
  }
  const std::string database = database_itself(folder / database_name).string();
  for (const std::string_view suffix : file_suffixes) {
    const std::filesystem::path copy = version_folder / (std::string(database_name) + std::string(suffix));
    if (auto error = copy_database_file(database + std::string(suffix), copy)) return error;
  }
  if (auto error = services::replace_file_durably(marker, services::bytes_writer(marker_text))) {
    return "could not write " + marker.string() + ": " + *error;
  }
  return std::nullopt;
}

}  // namespace pelvar::bootstrap

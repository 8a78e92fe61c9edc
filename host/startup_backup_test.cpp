#include "startup_backup.hpp"

#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "services/testing.hpp"

namespace pelvar::bootstrap {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

const std::string marker_text = "Pelvar database backup completed.";

fs::path version_folder(const TempFolder& folder) { return folder / "backups/before-0.1.1"; }

// Every entry below `folder`, so a test can see that nothing else was written (no stray
// temporary files, no extra folders).
std::set<std::string> tree(const fs::path& folder) {
  std::set<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    entries.insert(fs::relative(entry.path(), folder).string());
  }
  return entries;
}

TEST(StartupBackup, WithoutADatabaseCreatesNothing) {
  TempFolder folder;
  EXPECT_EQ(backup_database_before_upgrade(folder.path(), "0.1.1"), std::nullopt);
  EXPECT_TRUE(tree(folder.path()).empty());
}

TEST(StartupBackup, CopiesTheFilesThatExistAndWritesTheMarkerLast) {
  TempFolder folder;
  write_file(folder / "pelvar.db", "database bytes");
  write_file(folder / "pelvar.db-wal", "log bytes");  // no -shm: skipped

  ASSERT_EQ(backup_database_before_upgrade(folder.path(), "0.1.1"), std::nullopt);

  EXPECT_EQ(tree(folder.path()),
            (std::set<std::string>{"pelvar.db", "pelvar.db-wal", "backups", "backups/before-0.1.1",
                                   "backups/before-0.1.1/pelvar.db", "backups/before-0.1.1/pelvar.db-wal",
                                   "backups/before-0.1.1/.complete"}));
  EXPECT_EQ(read_file(version_folder(folder) / "pelvar.db"), "database bytes");
  EXPECT_EQ(read_file(version_folder(folder) / "pelvar.db-wal"), "log bytes");
  EXPECT_EQ(read_file(version_folder(folder) / ".complete"), marker_text);
}

TEST(StartupBackup, AMarkerOfThisVersionLeavesEverythingAlone) {
  for (const bool marker_is_folder : {false, true}) {
    SCOPED_TRACE(marker_is_folder ? "marker is a folder" : "marker is a file");
    TempFolder folder;
    write_file(folder / "pelvar.db", "changed since the copy");
    fs::create_directories(version_folder(folder));
    if (marker_is_folder) {
      fs::create_directory(version_folder(folder) / ".complete");
    } else {
      write_file(version_folder(folder) / ".complete", marker_text);
    }
    const auto before = tree(folder.path());

    EXPECT_EQ(backup_database_before_upgrade(folder.path(), "0.1.1"), std::nullopt);
    EXPECT_EQ(tree(folder.path()), before);
  }
}

TEST(StartupBackup, AfterAnInterruptedStartKeepsEarlierCopiesAndAddsTheMissingOnes) {
  TempFolder folder;
  write_file(folder / "pelvar.db", "current database");
  write_file(folder / "pelvar.db-shm", "index");
  fs::create_directories(version_folder(folder));
  write_file(version_folder(folder) / "pelvar.db", "copy from the interrupted start");

  ASSERT_EQ(backup_database_before_upgrade(folder.path(), "0.1.1"), std::nullopt);

  EXPECT_EQ(read_file(version_folder(folder) / "pelvar.db"), "copy from the interrupted start");
  EXPECT_EQ(read_file(version_folder(folder) / "pelvar.db-shm"), "index");
  EXPECT_EQ(read_file(version_folder(folder) / ".complete"), marker_text);
}

// Text of the first column of the first row, or "" when the statement fails or gives no row.
std::string first_text(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  std::string text;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
    text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  return text;
}

// A user who keeps the database on another disk links "pelvar.db" to it. SQLite follows the
// link and keeps the log beside the file it leads to, under that file's name; a save of the last
// run that is only in that log must be in the copy too.
TEST(StartupBackup, CopiesTheLogOfADatabaseReachedThroughALink) {
  TempFolder folder;
  TempFolder disk;
  std::filesystem::create_symlink(disk / "finance.db", folder / "pelvar.db");
  sqlite3* live = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "pelvar.db").c_str(), &live), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(live,
                         "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                         "CREATE TABLE app_state (payload TEXT); INSERT INTO app_state VALUES ('last save');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_TRUE(fs::exists(disk / "finance.db-wal"));

  // Taken while the connection is still open: the files are as a run that was cut off left them.
  const services::Error error = backup_database_before_upgrade(folder.path(), "0.1.1");
  sqlite3_close(live);
  ASSERT_EQ(error, std::nullopt);

  sqlite3* copy = nullptr;
  ASSERT_EQ(sqlite3_open_v2((version_folder(folder) / "pelvar.db").c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  EXPECT_EQ(first_text(copy, "SELECT payload FROM app_state"), "last save");
  sqlite3_close(copy);
}

// The pid of a process that has ended.
pid_t ended_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(StartupBackup, RemovesOnlyTheTemporariesThatAnEndedStartLeftBehind) {
  TempFolder folder;
  write_file(folder / "pelvar.db", "current database");
  fs::create_directories(version_folder(folder));
  write_file(version_folder(folder) / "pelvar.db", "copy from the interrupted start");
  const std::string dead = std::to_string(ended_process());
  const std::string alive = std::to_string(::getpid());
  // Left by a start that was killed while copying, in both layouts our writes have used.
  const std::vector<std::string> stale = {".pelvar-tmp-" + dead + "-0", ".pelvar.db-wal.pelvar-tmp-" + dead + "-3"};
  // Not ours to remove: a write still in progress, and files that merely look alike.
  const std::vector<std::string> kept = {".pelvar-tmp-" + alive + "-9", ".pelvar-tmp-notes", "pelvar-tmp-" + dead + "-1",
                                         ".pelvar-tmp-" + dead + "-1.json"};
  for (const auto& name : stale) write_file(version_folder(folder) / name, "half a copy");
  for (const auto& name : kept) write_file(version_folder(folder) / name, "someone's");

  ASSERT_EQ(backup_database_before_upgrade(folder.path(), "0.1.1"), std::nullopt);

  for (const auto& name : stale) EXPECT_FALSE(fs::exists(version_folder(folder) / name)) << name;
  for (const auto& name : kept) EXPECT_EQ(read_file(version_folder(folder) / name), "someone's") << name;
  EXPECT_EQ(read_file(version_folder(folder) / "pelvar.db"), "copy from the interrupted start");
  EXPECT_EQ(read_file(version_folder(folder) / ".complete"), marker_text);
}

TEST(StartupBackup, AFailureIsReportedAndLeavesNoMarker) {
  struct Case {
    const char* name;
    void (*arrange)(const TempFolder&);
    const char* report_mentions;
  };
  const Case cases[] = {
      {"the backup folder cannot be created",
       [](const TempFolder& f) { write_file(f / "backups", "a file where the folder belongs"); },
       "backups"},
      {"a companion cannot be read",
       [](const TempFolder& f) { fs::create_directory(f / "pelvar.db-wal"); }, "pelvar.db-wal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    write_file(folder / "pelvar.db", "database bytes");
    c.arrange(folder);

    const services::Error error = backup_database_before_upgrade(folder.path(), "0.1.1");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(c.report_mentions), std::string::npos) << *error;
    EXPECT_FALSE(fs::exists(version_folder(folder) / ".complete"));
    EXPECT_FALSE(fs::exists(version_folder(folder) / "pelvar.db-shm"));
    // A failed copy leaves no half-written file behind under the copy's own name or any other.
    if (fs::is_directory(version_folder(folder))) {
      for (const auto& entry : fs::directory_iterator(version_folder(folder))) {
        EXPECT_EQ(entry.path().filename(), "pelvar.db");
      }
    }
  }
}

}  // namespace
}  // namespace pelvar::bootstrap

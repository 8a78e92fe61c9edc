// A write that is cut off by the end of its process leaves nothing behind but the file as it was.
#include "services/fs/durable_file.hpp"

#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "services/testing.hpp"

namespace pelvar::services {
namespace {

namespace fs = std::filesystem;

TEST(DurableFile, AWriteKilledHalfwayLeavesNoTemporaryFile) {
  testing::TempFolder folder;
  const int probe = ::open(folder.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (probe < 0) GTEST_SKIP() << "this file system has no unnamed files";
  ::close(probe);
  const fs::path target = folder / "pelvar.db";
  testing::write_file(target, "the earlier copy");

  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Writes 4 MiB of the new content, then the process is killed before the write completes.
    const std::string chunk(1 << 20, 'n');
    replace_file_durably(target, [&chunk](int fd) -> Error {
      for (int i = 0; i < 4; ++i) {
        if (::write(fd, chunk.data(), chunk.size()) < 0) ::_exit(2);
      }
      ::raise(SIGKILL);
      return std::nullopt;
    });
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was to be killed, not to end on its own";

  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder.path())) entries.push_back(entry.path().filename());
  EXPECT_EQ(entries, std::vector<std::string>{"pelvar.db"});
  EXPECT_EQ(testing::read_file(target), "the earlier copy");
}

// A process cut off between naming its temporary file and renaming it leaves that name behind
// (and so does any write where the file system has no unnamed files). A later process may be
// given the same process number, so its own temporaries' names can already be taken; the files
// there are not known to be stale (the number is running) and stay, but the write still succeeds.
TEST(DurableFile, AWriteGoesAroundTemporariesLeftUnderItsOwnProcessNumber) {
  testing::TempFolder folder;
  const fs::path target = folder / "pelvar.db";
  testing::write_file(target, "the earlier copy");
  const std::string left = ".pelvar-tmp-" + std::to_string(::getpid()) + "-";
  for (int i = 0; i < 1024; ++i) testing::write_file(folder / (left + std::to_string(i)), "left behind");

  ASSERT_EQ(replace_file_durably(target, bytes_writer("the new copy")), std::nullopt);

  EXPECT_EQ(testing::read_file(target), "the new copy");
  EXPECT_EQ(testing::read_file(folder / (left + "0")), "left behind");
}

// The folder is the user's: a file there whose name only looks like one of our temporaries,
// with a number no process can have, is neither removed nor a reason to fail the write.
TEST(DurableFile, AWriteIgnoresNamesLikeItsTemporariesWithImpossibleProcessNumbers) {
  testing::TempFolder folder;
  const fs::path target = folder / "yedek.json";
  const std::vector<std::string> lookalikes = {".pelvar-tmp-99999999999999999999-0",
                                               ".notes.pelvar-tmp-4294967296-1", ".pelvar-tmp-0-2"};
  for (const auto& name : lookalikes) testing::write_file(folder / name, "someone's");

  ASSERT_EQ(replace_file_durably(target, bytes_writer("the new copy")), std::nullopt);

  EXPECT_EQ(testing::read_file(target), "the new copy");
  for (const auto& name : lookalikes) EXPECT_EQ(testing::read_file(folder / name), "someone's") << name;
}

}  // namespace
}  // namespace pelvar::services

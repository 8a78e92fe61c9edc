/*
 * Runs the file service and the dialog service over one shared `AllowedPaths` in a temporary
 * folder: a scripted dialog admits a path, and reads and writes are then tried on it. The cases
 * cover which paths are refused, what a cancelled dialog gives, and what the folder holds after a
 * replaced, failed or linked write. Some tests skip the dialog and admit the path directly with
 * `allow`. Folder listings are compared whole, so a leftover temporary file would fail them.
 */
#include "services/fs/fs_service.hpp"

#include <sys/stat.h>

#include <algorithm>

#include <glib.h>

#include <gtest/gtest.h>

#include "services/dialog/dialog_service.hpp"
#include "services/testing.hpp"

namespace pelvar::services {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using shell::InvokeResponse;
using testing::call;
using testing::read_file;
using testing::write_file;

// Answers every dialog with the next of its paths, then cancels.
class FakeDialogs final : public DialogProvider {
 public:
  explicit FakeDialogs(std::vector<DialogAnswer> answers) : answers_(std::move(answers)) {}
  void pick(DialogRequest request, std::function<void(DialogAnswer)> done) override {
    requests.push_back(std::move(request));
    // `done` runs before `pick` returns. With two answers, the first two picks take indices 0 and
    // 1, and a third gets a default-constructed answer.
    done(next_ < answers_.size() ? answers_[next_++] : DialogAnswer());
  }
  std::vector<DialogRequest> requests;

 private:
  std::vector<DialogAnswer> answers_;
  std::size_t next_ = 0;
};

class FileServices : public ::testing::Test {
 protected:
  FileServices() {
    // The first dialog picks `picked_`, the second is cancelled.
    auto dialogs = std::make_unique<FakeDialogs>(std::vector<DialogAnswer>{picked_.string(), std::nullopt});
    // Taken before ownership moves on; the pointer stays good only as long as the provider lives
    // inside `dialog_`.
    dialogs_ = dialogs.get();
    dialog_ = std::make_unique<DialogService>(std::move(dialogs), allowed_);
  }

  InvokeResponse read(const std::string& path) { return call(fs_, "read_text_file", {{"path", path}}); }
  // Builds the request by hand because the path travels in a header and the content in the raw
  // body, unlike the JSON arguments of `read`.
  InvokeResponse write(const std::string& encoded_path, std::string body) {
    shell::InvokeRequest request;
    request.command = "write_text_file";
    request.has_raw_body = true;
    request.raw_body = std::move(body);
    request.headers = {{"path", encoded_path}, {"options", "{}"}};
    return call(fs_, std::move(request));
  }
  InvokeResponse save_dialog() {
    return call(*dialog_, "save",
                {{"options", {{"title", "Pelvar yedeğini kaydet"}, {"defaultPath", "pelvar-yedek.json"},
                              {"filters", {{{"name", "Pelvar yedeği"}, {"extensions", {"json"}}}}}}}});
  }

  testing::TempFolder folder_;
  // A space and Turkish letters, which the page sends percent-encoded in the header.
  const fs::path picked_ = folder_ / "Yedek dosyası ğ.json";
  // The space is %20, ı is the UTF-8 bytes C4 B1 and ğ is C4 9F; decoding must give `picked_` byte
  // for byte.
  const std::string picked_encoded_ = (folder_.path() / "Yedek%20dosyas%C4%B1%20%C4%9F.json").string();
  // Shared by `fs_` and `dialog_`, so what a dialog admits the file service then accepts. It must
  // stay declared before `fs_`, whose initializer reads it.
  std::shared_ptr<AllowedPaths> allowed_ = std::make_shared<AllowedPaths>();
  FsService fs_{allowed_};
  FakeDialogs* dialogs_ = nullptr;
  std::unique_ptr<DialogService> dialog_;
};

TEST_F(FileServices, OnlyAPathPickedInADialogCanBeReadOrWritten) {
  write_file(picked_, "earlier backup");
  const std::string neighbour = (folder_ / "other.json").string();
  write_file(neighbour, "not picked");

  // The file exists, but no dialog has picked it yet. The write's refusal shows the decoded path,
  // not the header's encoded text.
  EXPECT_EQ(read(picked_.string()).error, "forbidden path: " + picked_.string());
  EXPECT_EQ(write(picked_encoded_, "x").error, "forbidden path: " + picked_.string());

  const InvokeResponse answer = save_dialog();
  EXPECT_EQ(answer.value, picked_.string());
  EXPECT_EQ(dialogs_->requests.at(0).kind, DialogRequest::Kind::Save);
  EXPECT_EQ(dialogs_->requests.at(0).default_path, "pelvar-yedek.json");
  EXPECT_EQ(dialogs_->requests.at(0).filters.at(0).extensions, std::vector<std::string>{"json"});

  const InvokeResponse written = write(picked_encoded_, "{\n  \"format\": \"pelvar-backup\"\n}");
  ASSERT_EQ(written.kind, InvokeResponse::Kind::Json) << written.error;
  const InvokeResponse content = read(picked_.string());
  EXPECT_EQ(content.kind, InvokeResponse::Kind::Bytes);
  EXPECT_EQ(content.bytes, "{\n  \"format\": \"pelvar-backup\"\n}");

  // A neighbour in the same folder, a detour through `x/..` to the picked file, and its bare name:
  // admitting one path opens neither its folder nor these other spellings.
  for (const std::string& refused :
       {neighbour, (folder_ / "x/../Yedek dosyası ğ.json").string(), std::string("Yedek dosyası ğ.json")}) {
    EXPECT_EQ(read(refused).error, "forbidden path: " + refused);
  }
  EXPECT_EQ(read_file(neighbour), "not picked");
}

TEST_F(FileServices, ACancelledDialogAnswersNullAndAdmitsNothing) {
  save_dialog();  // admits picked_
  // Takes the second scripted answer. A cancelled dialog is a JSON null, not an error.
  const InvokeResponse cancelled = call(*dialog_, "open", {{"options", {{"multiple", false}}}});
  EXPECT_EQ(cancelled.kind, InvokeResponse::Kind::Json);
  EXPECT_TRUE(cancelled.value.is_null());
  EXPECT_FALSE(allowed_->allows(""));
}

TEST_F(FileServices, AWriteReplacesTheFileWholeOrLeavesItAlone) {
  write_file(picked_, "earlier backup");
  ::chmod(picked_.c_str(), 0600);
  save_dialog();

  ASSERT_EQ(write(picked_encoded_, "new backup").kind, InvokeResponse::Kind::Json);
  EXPECT_EQ(read_file(picked_), "new backup");
  struct stat info {};
  ASSERT_EQ(::stat(picked_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "a replaced file keeps its permissions";

  // A target that cannot be replaced (here a folder stands at the picked path) fails the write
  // and leaves no temporary file behind.
  fs::remove(picked_);
  // `stat` succeeds on the folder, so the write gets as far as the replacement, and that is the
  // step that must fail.
  fs::create_directory(picked_);
  EXPECT_EQ(write(picked_encoded_, "lost?").kind, InvokeResponse::Kind::Error);
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder_.path())) entries.push_back(entry.path().filename());
  EXPECT_EQ(entries, std::vector<std::string>{picked_.filename().string()});
}

// The picked path is a link to the file that holds the backup: the write lands in that file,
// replaced whole in its own folder, and the link stays a link to it.
TEST_F(FileServices, AWriteThroughALinkReplacesTheFileItPointsTo) {
  const fs::path kept = folder_ / "kept";
  fs::create_directory(kept);
  const struct {
    const char* name;
    fs::path link_text;    // what the picked link holds
    fs::path file;         // the file the write must land in
    bool file_exists;
  } cases[] = {
      {"relative link into another folder", "kept/asıl.json", kept / "asıl.json", true},
      {"absolute link", kept / "mutlak.json", kept / "mutlak.json", true},
      {"link to a link", "zincir-ara.json", kept / "zincir.json", true},
      {"link to a file not yet written", "kept/yeni.json", kept / "yeni.json", false},
  };
  // Made once, outside the loop: the third case goes from the picked link to this one and on to
  // `kept/zincir.json`.
  fs::create_symlink(kept / "zincir.json", folder_ / "zincir-ara.json");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.file_exists) write_file(c.file, "earlier backup");
    // Removes the previous case's link, not the file it led to; in the first round there is
    // nothing to remove, which is no error.
    fs::remove(picked_);
    fs::create_symlink(c.link_text, picked_);
    // Admits the link's own path. The file at its end is not admitted separately, and the write
    // must still reach it.
    allowed_->allow(picked_.string());

    const InvokeResponse written = write(picked_encoded_, "new backup");
    ASSERT_EQ(written.kind, InvokeResponse::Kind::Json) << written.error;
    ASSERT_TRUE(fs::is_symlink(picked_));
    EXPECT_EQ(fs::read_symlink(picked_), c.link_text);
    EXPECT_EQ(read_file(c.file), "new backup");
    EXPECT_EQ(read(picked_.string()).bytes, "new backup");
  }
  std::vector<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder_.path())) {
    entries.push_back(entry.path().lexically_relative(folder_.path()));
  }
  // Directory iteration has no fixed order. The list holds the two links, the folder `kept` and
  // the four written files, so no temporary was left in either folder.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Yedek dosyası ğ.json", "kept", "kept/asıl.json",
                                               "kept/mutlak.json", "kept/yeni.json", "kept/zincir.json",
                                               "zincir-ara.json"}));
}

// A file system allows names of up to 255 bytes; the write must reach every one of them.
TEST_F(FileServices, AFileWithTheLongestNameTheFolderAllowsCanBeWritten) {
  // So close to the limit that a temporary name made by adding even the 12 bytes of `.pelvar-tmp-`
  // to it would be too long.
  const std::string name = std::string(245, 'y') + "ğ.json";  // 253 bytes
  const fs::path path = folder_ / name;
  allowed_->allow(path.string());
  // Keeps the slashes and encodes the non-ASCII bytes. The returned string is the caller's to
  // free, once `write` has copied it into the request.
  gchar* encoded = g_uri_escape_string(path.c_str(), "/", FALSE);
  const InvokeResponse written = write(encoded, "long name");
  g_free(encoded);
  ASSERT_EQ(written.kind, InvokeResponse::Kind::Json) << written.error;
  EXPECT_EQ(read_file(path), "long name");
}

}  // namespace
}  // namespace pelvar::services

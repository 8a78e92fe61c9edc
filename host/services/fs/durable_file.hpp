// Replacing a file so that a failure at any point leaves the earlier file whole: the new content
// goes to a temporary file in the target's folder, is synced to disk, and only then renamed over
// the target, followed by a sync of the folder so that the rename itself survives a power cut.
//
// The temporary file has no name while it is written (Linux O_TMPFILE) and gets one only for the
// rename, so a process killed halfway leaves nothing behind. Where the file system has no unnamed
// files, a named temporary is used, and the next write into that folder removes the ones that
// writers which no longer run left there. A target that is a symbolic link keeps its link: the
// file at its end is the one replaced, in that file's own folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include <sys/types.h>

#include "services/error.hpp"

namespace pelvar::services {

// Writes the new content into the open file descriptor; returns an error to abandon the write.
using ContentWriter = std::function<Error(int fd)>;

// Creates or replaces `target` (or the file its links lead to) with what `write` produces; `write`
// may be called twice when the unnamed file cannot be named. The new file gets `mode` (subject to
// the umask). On failure the temporary file is removed and the target is untouched.
Error replace_file_durably(const std::filesystem::path& target, const ContentWriter& write,
                           mode_t mode = 0666);

// A writer for a fixed byte string.
ContentWriter bytes_writer(std::string_view bytes);

// A writer that copies the content of `source`; the caller keeps `source` alive.
ContentWriter file_copy_writer(const std::filesystem::path& source);

}  // namespace pelvar::services

// Replacing a file so that a failure at any point leaves the earlier file whole: the new content
// goes to a temporary file beside the target, is synced to disk, and only then renamed over the
// target, followed by a sync of the folder so that the rename itself survives a power cut.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include <sys/types.h>

#include "services/error.hpp"

namespace pelvar::services {

// Writes the new content into the open file descriptor; returns an error to abandon the write.
using ContentWriter = std::function<Error(int fd)>;

// Creates or replaces `target` with what `write` produces. The new file gets `mode` (subject to
// the umask). On failure the temporary file is removed and `target` is untouched.
Error replace_file_durably(const std::filesystem::path& target, const ContentWriter& write,
                           mode_t mode = 0666);

// A writer for a fixed byte string.
ContentWriter bytes_writer(std::string_view bytes);

// A writer that copies the content of `source`; the caller keeps `source` alive.
ContentWriter file_copy_writer(const std::filesystem::path& source);

}  // namespace pelvar::services

// The per-user application folder and the copy of the database taken once per application
// version, before that version's migrations can touch it. The copy is the user's way back when a
// new version damages their data, so it is never replaced once made and never half-written.
#pragma once

#include <filesystem>
#include <string_view>

#include "services/error.hpp"

namespace pelvar::bootstrap {

// The folder that holds "pelvar.db" and "backups": the application identifier under the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share). Only computes the path; creates nothing.
std::filesystem::path application_folder();

// Copies "pelvar.db", "pelvar.db-wal" and "pelvar.db-shm" (those that exist) from `folder` into
// folder/backups/before-<version>, then writes the marker ".complete". When "pelvar.db" is a link,
// the log and its index come from beside the file it leads to, where SQLite keeps them. Does nothing when there is
// no database yet or when the marker exists (a file or anything else). An existing copy is kept
// as it is. Returns the first failure; the marker is then missing and the next start tries again.
services::Error backup_database_before_upgrade(const std::filesystem::path& folder,
                                               std::string_view version);

}  // namespace pelvar::bootstrap

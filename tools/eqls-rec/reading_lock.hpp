// How a command that reads a pair takes the folder: opened once, its
// pair's lock shared, a stopped build's leftovers settled first.
#pragma once

#include <cstdio>
#include <string>

#include "folder_lock.hpp"

namespace rectool {

// For a command that reads the pair of year code year in dir (an empty year
// for a file of no pair): opens the folder once and takes the pair's lock
// shared, waiting for a build's renames unless wait is false (saying after
// a second which build it waits for), so that no build replaces the files
// while they are read; every file is then opened relative to lock.fd().
// Where a journal of that pair is pending, or a stopped build left files,
// the folder is settled first under the build lock and the exclusive lock.
// False, after one line on err, when the command must not read: the folder
// cannot be opened, it is busy and wait is false, its journal is not
// trusted, or the pair's replacement was cut short and this user cannot
// settle it.
bool lock_for_reading(const std::string& dir, const std::string& year, bool wait, FolderLock& lock,
                      std::FILE* err);

}  // namespace rectool

// New files written whole and synced before anything relies on them, and
// the second name an old file keeps while a build replaces it.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace rectool {

// Removes name from the folder open as dirfd, where it is there.
void remove_if_there(int dirfd, const std::string& name);
// Syncs the folder open as dirfd; false when that fails.
bool sync_folder(int dirfd);

// Writes, syncs and closes a new file; it takes after the old file like, when
// one is given (its owner, group and mode, as far as this user may), saying
// in note what it could not keep. The test hook's step, if any, comes
// half-way through the bytes. Without like, the file has mode 0666 less the
// umask, or exactly `mode` where one is given. A file that cannot be written
// whole is removed.
bool write_synced(int dirfd, const std::string& name, const unsigned char* data, std::size_t size,
                  const struct stat* like, std::string& note, const char* step = nullptr,
                  mode_t mode = 0);

// Writes size bytes to fd at its offset, which is at, in pieces, having the
// disk start on each one at once; false, with errno set, when a write fails.
bool write_early(int fd, const unsigned char* data, std::size_t size, std::size_t at);

// Names an unnamed file open as fd, which holds a new file's bytes, in the
// folder open as dirfd, and syncs it, leaving it as write_synced leaves its
// file (without closing it); the test hook's step, if any, comes once it is
// named. False, with nothing named, where it cannot be named there (another
// file system, no /proc) or anything fails: the bytes are then to be written.
bool name_synced(int dirfd, const std::string& name, int fd, const struct stat* like,
                 std::string& note, const char* step = nullptr);

// A second name for the old file, or a copy where the file system has no
// links.
bool keep_old(int dirfd, const std::string& name, const struct stat& st, const std::string& old);

}  // namespace rectool

// A folder opened once, and the two locks in it. Every file of the pair, the
// journal and a build's temporaries are reached relative to the folder's
// descriptor, so a symbolic link to the folder swapped meanwhile changes
// nothing for whoever opened it.
//
// Builds exclude each other by the build lock, a file that only builds (and
// whoever settles a journal) create, holding their pid. The pair's lock is a
// lock on the folder itself, which needs no right to write there: readers
// take it shared for the moment they open the pair, a build exclusively only
// while its journal exists (the renames and the settling).
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace rec {

inline constexpr const char* kBuildLockName = ".eqls-rec.lock";

class Folder {
public:
    Folder() = default;
    ~Folder() { close(); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Opens the folder at path (O_DIRECTORY); false with errno set.
    bool open(const std::string& path);
    void close();
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// How long a lock is waited for: never, at most a while, or without end.
struct Patience {
    std::chrono::milliseconds most;  // negative: without end
    // Called once when the lock has not come after a second.
    std::function<void()> after_a_second = {};
};
inline const Patience kNoWait{std::chrono::milliseconds(0)};
inline const Patience kWaitOnAndOn{std::chrono::milliseconds(-1)};

// Takes the pair's lock of the folder open as dirfd; false with errno
// EWOULDBLOCK when it did not come in time, or flock's errno.
bool lock_pair(int dirfd, bool exclusive, const Patience& patience);
bool unlock_pair(int dirfd);

// The pid that the build holding the build lock wrote; 0 when none is told.
long build_pid(int dirfd);

// The build lock of the folder open as dirfd, held while it lives.
class BuildLock {
public:
    BuildLock() = default;
    ~BuildLock() { release(); }
    BuildLock(const BuildLock&) = delete;
    BuildLock& operator=(const BuildLock&) = delete;

    // Creates or opens the lock file, never through a symbolic link, locks
    // it and writes this process's pid into it (where this user may write
    // it). False with errno set: EWOULDBLOCK when another holds it and
    // patience ran out, EPERM for a lock file that is no regular file or has
    // another name.
    bool acquire(int dirfd, const Patience& patience);
    // Removes the lock file and lets it go: a waiter that locked the file
    // removed meanwhile sees it is gone and tries again.
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int dirfd_ = -1;
    int fd_ = -1;
};

}  // namespace rec

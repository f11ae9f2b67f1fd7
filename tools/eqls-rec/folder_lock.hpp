// A lock on a folder, held while it lives: exclusive for a build, which
// replaces files there, shared for the commands that only read them.
#pragma once

#include <string>

namespace rectool {

class FolderLock {
public:
    enum Mode { Shared, Exclusive };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Opens dir and locks it, waiting for other holders unless told not to.
    // False, with "dir: reason" in why; busy() then tells a lock that was
    // held by another process from a folder that could not be opened.
    bool acquire(const std::string& dir, Mode mode, bool wait, std::string& why);
    // Changes the mode of a lock already held, waiting for other holders
    // unless told not to. The change is not atomic: another process may take
    // the lock between the old mode and the new one, and a change that fails
    // leaves no lock held.
    bool change(Mode mode, bool wait = true);
    bool busy() const { return busy_; }
    // The folder, open for reading while the lock is held; -1 before.
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

}  // namespace rectool

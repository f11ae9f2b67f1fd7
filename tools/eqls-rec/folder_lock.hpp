// The folder a command works in, opened once, and its locks: the build lock
// that keeps builds apart, the pair's lock that readers take shared.
#pragma once

#include <fcntl.h>

#include <cstdio>
#include <string>

#include "data/folder.hpp"

namespace rectool {

class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Opens dir; false, with "dir: reason" in why.
    bool open(const std::string& dir, std::string& why);
    // The folder, open once; -1 before open().
    int fd() const { return folder_.fd(); }
    // Where a file of the folder is opened from: the folder, or where it
    // could not be opened (so that the open says why) the current one, the
    // name then the path.
    int at() const { return fd() >= 0 ? fd() : AT_FDCWD; }
    std::string name_of(const std::string& name) const {
        return fd() >= 0 ? name : dir_ + "/" + name;
    }
    const std::string& dir() const { return dir_; }

    // The build lock, waiting for another build unless told not to; false
    // with "dir: reason" in why, busy() then telling a build that holds it.
    // A reading command (err given) says once, after a second, which build
    // it waits for.
    bool lock_build(bool wait, std::string& why, std::FILE* err = nullptr);
    void unlock_build() { build_.release(); }
    // The pair's lock, shared or exclusive, waiting as lock_build does.
    bool lock_pair(bool exclusive, bool wait, std::FILE* err = nullptr);
    bool unlock_pair() { return rec::unlock_pair(fd()); }
    bool busy() const { return busy_; }

private:
    rec::Patience patience(bool wait, std::FILE* err) const;

    std::string dir_;
    rec::Folder folder_;
    rec::BuildLock build_;
    bool busy_ = false;
};

}  // namespace rectool

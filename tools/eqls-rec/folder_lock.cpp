/*
 * Opens a command's folder and takes its two locks through that one descriptor, so open() comes
 * first. Both locks wait as patience() decides from the caller's wait and err. Each attempt clears
 * busy_ and sets it again only on EWOULDBLOCK, so it tells of the latest attempt alone.
 */
#include "folder_lock.hpp"

#include <cerrno>
#include <cstring>

namespace rectool {

bool FolderLock::open(const std::string& dir, std::string& why) {
    // Kept even where the open fails, as name_of() then builds paths from it.
    dir_ = dir;
    if (folder_.open(dir)) return true;
    why = dir + ": " + std::strerror(errno);
    return false;
}

rec::Patience FolderLock::patience(bool wait, std::FILE* err) const {
    if (!wait) return rec::kNoWait;
    rec::Patience p = rec::kWaitOnAndOn;
    if (err)
        p.after_a_second = [this, err] {
            // A pid of 0 leaves the pid out of the line.
            const long pid = rec::build_pid(fd());
            std::fprintf(err,
                         "eqls-rec: waiting for a build in %s%s to finish; --no-wait "
                         "refuses instead\n",
                         dir_.c_str(), pid ? (" (pid " + std::to_string(pid) + ")").c_str() : "");
        };
    return p;
}

bool FolderLock::lock_build(bool wait, std::string& why, std::FILE* err) {
    busy_ = false;
    if (build_.acquire(fd(), patience(wait, err))) return true;
    busy_ = errno == EWOULDBLOCK;
    why = dir_ + "/" + rec::kBuildLockName + ": " + std::strerror(errno);
    return false;
}

bool FolderLock::lock_pair(bool exclusive, bool wait, std::FILE* err) {
    busy_ = false;
    if (rec::lock_pair(fd(), exclusive, patience(wait, err))) return true;
    busy_ = errno == EWOULDBLOCK;
    return false;
}

}  // namespace rectool

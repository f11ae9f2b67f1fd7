/*
 * Locks a folder through flock on a descriptor of the folder itself, so closing the descriptor
 * releases the lock.
 */
#include "folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rectool {

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool FolderLock::acquire(const std::string& dir, Mode mode, bool wait, std::string& why) {
    busy_ = false;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = dir + ": " + std::strerror(errno);
        return false;
    }
    int rc;
    // A signal can interrupt the wait; the call is then simply made again.
    do {
        rc = ::flock(fd, (mode == Exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        busy_ = errno == EWOULDBLOCK;
        // Taken before close, which may change errno.
        why = dir + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // The former descriptor is closed only now, so a failed acquire leaves a lock already held in
    // place.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return true;
}

bool FolderLock::change(Mode mode, bool wait) {
    int rc;
    do {
        rc = ::flock(fd_, (mode == Exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB));
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

}  // namespace rectool

#include "data/folder.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

namespace rec {

bool Folder::open(const std::string& path) {
    close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd_ >= 0;
}

void Folder::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

namespace {

int flock_again(int fd, int op) {
    int rc;
    do {
        rc = ::flock(fd, op);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// Tries without blocking until patience runs out; after the notice a wait
// without end blocks in the kernel, where it shows as a waiter.
bool take(int fd, int op, const Patience& patience) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    bool told = false;
    for (;;) {
        if (flock_again(fd, op | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK) return false;
        const auto waited = clock::now() - start;
        if (patience.most.count() >= 0 && waited >= patience.most) return false;
        if (!told && waited >= std::chrono::seconds(1)) {
            told = true;
            if (patience.after_a_second) patience.after_a_second();
            if (patience.most.count() < 0) return flock_again(fd, op) == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

bool lock_pair(int dirfd, bool exclusive, const Patience& patience) {
    return take(dirfd, exclusive ? LOCK_EX : LOCK_SH, patience);
}

bool unlock_pair(int dirfd) {
    return flock_again(dirfd, LOCK_UN) == 0;
}

long build_pid(int dirfd) {
    const int fd = ::openat(dirfd, kBuildLockName, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[24] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return pid > 0 && *end == '\n' ? pid : 0;
}

namespace {

// The lock file, created where there is none, never through a symbolic link;
// one that another user left (a build of theirs that was stopped) is opened
// for reading only, which locks as well.
int open_lock_file(int dirfd, bool& writable) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(dirfd, kBuildLockName, O_RDWR | O_CREAT | kFlags, 0644);
    writable = fd >= 0;
    if (fd < 0 && errno == EACCES) {
        fd = ::openat(dirfd, kBuildLockName, O_RDONLY | kFlags);
        if (fd < 0) errno = EACCES;
    }
    return fd;
}

}  // namespace

bool BuildLock::acquire(int dirfd, const Patience& patience) {
    release();
    for (;;) {
        bool writable = false;
        const int fd = open_lock_file(dirfd, writable);
        if (fd < 0) return false;
        // Only a regular file with no other name: the pid is written into
        // it, which must change no other file.
        struct stat held, named;
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_nlink != 1) {
            ::close(fd);
            errno = EPERM;
            return false;
        }
        if (!take(fd, LOCK_EX, patience)) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        // The holder before may have removed the file while this waited.
        if (::fstatat(dirfd, kBuildLockName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (writable && ::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
            dirfd_ = dirfd;
            fd_ = fd;
            return true;
        }
        ::close(fd);
    }
}

void BuildLock::release() {
    if (fd_ < 0) return;
    ::unlinkat(dirfd_, kBuildLockName, 0);
    ::close(fd_);
    fd_ = -1;
    dirfd_ = -1;
}

}  // namespace rec

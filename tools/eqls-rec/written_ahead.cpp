#include "written_ahead.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/layout.hpp"
#include "synced_file.hpp"

namespace rectool {
namespace {

// The thread writes once this much more is laid: few system calls, and the
// writing keeps close behind the reading.
constexpr std::size_t kStep = std::size_t{1} << 20;
constexpr std::size_t kHeader = static_cast<std::size_t>(rec::kHeaderSize);

}  // namespace

WrittenAhead::WrittenAhead(const std::string& dir) {
    const int dirfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) return;
    // 0666 less the umask, as a new file of the folder gets; a file that
    // replaces another takes the old one's mode before it is named.
    struct stat folder;
    if (::fstat(dirfd, &folder) == 0) {
        folder_device_ = folder.st_dev;
        folder_inode_ = folder.st_ino;
        fd_ = ::openat(dirfd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    }
    ::close(dirfd);
    if (fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(kHeader), SEEK_SET) < 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

WrittenAhead::~WrittenAhead() {
    release();
}

void WrittenAhead::release() {
    stop();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void WrittenAhead::laid(const unsigned char* data, std::size_t size) {
    if (fd_ < 0) return;
    laid_.store(size, std::memory_order_release);
    if (!data_) {
        data_ = data;
        written_ = told_ = kHeader;
        // With the asynchronous signals blocked, which the build's own
        // thread handles (build_signals.hpp).
        sigset_t blocked, old;
        sigfillset(&blocked);
        for (int sig : {SIGBUS, SIGSEGV, SIGFPE, SIGILL}) sigdelset(&blocked, sig);
        pthread_sigmask(SIG_SETMASK, &blocked, &old);
        const auto run = [](void* self) -> void* {
            static_cast<WrittenAhead*>(self)->write_laid();
            return nullptr;
        };
        running_ = pthread_create(&thread_, nullptr, run, this) == 0;
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        // Without a thread nothing is written ahead: the replacement writes.
        if (!running_) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    if (size < told_ + kStep) return;
    told_ = size;
    // Under the lock, so that the thread is either asleep or yet to look.
    { const std::lock_guard lock(mutex_); }
    wake_.notify_one();
}

void WrittenAhead::write_laid() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] {
            return done_ || laid_.load(std::memory_order_acquire) >= written_ + kStep;
        });
        if (failed_) return;
        const bool last = done_;
        const std::size_t to = laid_.load(std::memory_order_acquire);
        const std::size_t from = written_;
        lock.unlock();
        const bool ok = write_early(fd_, data_ + from, to - from, from);
        lock.lock();
        written_ = to;
        if (!ok) failed_ = true;
        if (last || !ok) return;
    }
}

void WrittenAhead::join(bool written) {
    if (!running_) return;
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
        if (!written) failed_ = true;
    }
    wake_.notify_one();
    pthread_join(thread_, nullptr);
    running_ = false;
}

void WrittenAhead::stop() {
    join(false);
}

bool WrittenAhead::made_in(int dirfd) const {
    struct stat folder;
    return fd_ >= 0 && ::fstat(dirfd, &folder) == 0 && folder.st_dev == folder_device_ &&
           folder.st_ino == folder_inode_;
}

int WrittenAhead::finish(const unsigned char* data, std::size_t size) {
    if (fd_ >= 0 && size >= kHeader && (!data_ || data == data_)) {
        laid(data, size);
        join(true);
        if (fd_ >= 0 && !failed_ && written_ == size &&
            ::pwrite(fd_, data, kHeader, 0) == static_cast<ssize_t>(kHeader))
            return fd_;
    }
    release();
    return -1;
}

}  // namespace rectool

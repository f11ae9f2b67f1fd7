/*
 * Serves spans of a file from memory or an open descriptor: a negative fd_ means held_ is used,
 * otherwise pread fills the caller's buffer at an explicit offset, so spans can be taken in any
 * order.
 */
#include "file_spans.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rectool {

FileSpans::~FileSpans() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileSpans::open_at(int dirfd, const std::string& name, const std::string& path,
                        const ReadLimit& limit, std::string& why) {
    std::size_t size = 0;
    const int fd = open_source_at(dirfd, name, path, limit, size, why);
    if (fd < 0) return false;
    fd_ = fd;
    // A size of 120 under a limit of 100 leaves size_ 100 and ignored_ 20.
    size_ = std::min(size, limit.bytes);
    ignored_ = size - size_;
    return true;
}

std::string_view FileSpans::span(std::size_t at, std::size_t n, char* buffer) const {
    if (fd_ < 0) return held_.substr(at, n);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, buffer + done, n - done, static_cast<off_t>(at + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    // Clears the tail after a short read, so that a reused buffer shows no bytes of an earlier
    // span.
    std::memset(buffer + done, 0, n - done);
    return {buffer, n};
}

}  // namespace rectool

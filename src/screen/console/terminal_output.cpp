/*
 * Gathers an update by pointing the library's descriptor at a memory file in begin, and in end
 * points it back at the terminal and copies the bytes over. Both sources of bytes write through
 * that one descriptor, which keeps their order.
 */
#include "screen/console/terminal_output.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace con {
namespace {

void write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

}  // namespace

UpdateWriter::UpdateWriter(int tty) : tty_(tty), library_(dup(tty)) {
    memory_ = memfd_create("eqls-update", MFD_CLOEXEC);
}

UpdateWriter::~UpdateWriter() {
    if (memory_ >= 0) close(memory_);
    if (library_ >= 0) close(library_);
}

void UpdateWriter::begin() {
    if (memory_ >= 0) dup2(memory_, library_);
}

void UpdateWriter::add(const std::string& bytes) {
    write_all(library_, bytes.data(), bytes.size());
}

void UpdateWriter::end(bool send) {
    if (memory_ < 0) return;
    dup2(tty_, library_);
    // The duplicated descriptor shares its file offset with memory_, so the current position is
    // the number of bytes gathered since begin.
    const off_t size = lseek(memory_, 0, SEEK_CUR);
    std::string gathered(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    const ssize_t got = pread(memory_, gathered.data(), gathered.size(), 0);
    if (send && got > 0) write_all(tty_, gathered.data(), static_cast<std::size_t>(got));
    lseek(memory_, 0, SEEK_SET);
    // A file that cannot shrink only grows; the next update still starts at 0.
    (void)!ftruncate(memory_, 0);
}

}  // namespace con

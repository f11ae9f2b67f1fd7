/*
 * Opens input files, turns away what is not a regular file or exceeds a limit that names a
 * refusal, and hands over the bytes as a string, a mapping or an open descriptor. Reading,
 * map_source and open_source_at go through open_input and then checked_size, which judges the open
 * descriptor, not the path, so the file checked is the file used. hold_bytes_at tries a mapping
 * first and falls back to read_source_at, which also supplies the reason when the file cannot be
 * read.
 */
#include "source.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "data/layout.hpp"
#include "data/record_file.hpp"

namespace rectool {
namespace {

// UTF-8 takes at most three bytes for a code page 437 character; a quoted
// value of quotes only takes two a character and its two quotes.
constexpr std::size_t kBytesPerChar = 3;
constexpr std::size_t kLineEnd = 2;  // CR LF
constexpr std::size_t kByteOrderMark = 3;

// Each header name counts as all quotes, doubled, plus two enclosing quotes and a comma. Each
// value counts three bytes for every character its room holds less one, plus the same three: a
// room of 31 gives 30 * 3 + 2 + 1 = 93 bytes.
constexpr std::size_t profiles_limit() {
    std::size_t header = kByteOrderMark + kLineEnd;
    std::size_t row = kLineEnd;
    for (const rec::Field& f : rec::kFields) {
        header += 2 * std::char_traits<char>::length(f.name) + 2 + 1;
        row += kBytesPerChar * static_cast<std::size_t>(f.room - 1) + 2 + 1;
    }
    return header + row * rec::kMaxPersons;
}

constexpr std::size_t kNamesMax =
    kByteOrderMark + rec::kMaxDirectories * (kBytesPerChar * rec::kDirNameMax + kLineEnd);

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a plain file";
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The result is false in every case, so a caller can return it directly. The size comes as text
// because a file that grew is known only as "more than" the limit.
bool too_big(const std::string& path, const std::string& size, const ReadLimit& limit,
             std::string& why) {
    why = path + ": " + size + " bytes; " + limit.refusal + " take at most " +
          std::to_string(limit.bytes);
    return false;
}

}  // namespace

// With no refusal, a longer file is cut at the limit and the rest counted; the two CSV and name
// limits below refuse it instead.
const ReadLimit kPersonFileLimit{
    static_cast<std::size_t>(rec::kHeaderSize + rec::kRecordSize * rec::kMaxPersons)};
const ReadLimit kDirectoryFileLimit{
    static_cast<std::size_t>(rec::kDirHeaderSize + rec::kDirRecordSize * rec::kMaxDirectories)};
const ReadLimit kProfilesLimit{profiles_limit(), "32767 persons at their longest"};
const ReadLimit kNamesLimit{kNamesMax, "999 directory names at their longest"};

namespace {

// The size of the regular file open as fd, or nullopt with the reason in why
// when it is none or is refused for its size.
std::optional<std::size_t> checked_size(const std::string& path, int fd, const ReadLimit& limit,
                                        std::string& why) {
    struct stat st;
    // A failed open arrives here as a negative fd; fstat is then skipped, so errno still holds the
    // reason from openat.
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        why = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        why = path + ": " + kind_of(st.st_mode) + ", not a regular file";
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    if (limit.refusal && size > limit.bytes) {
        too_big(path, std::to_string(size), limit, why);
        return std::nullopt;
    }
    return size;
}

// Without O_NONBLOCK, opening a FIFO waits for a writer.
int open_input(int dirfd, const std::string& name) {
    return ::openat(dirfd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

bool read_source(const std::string& path, Source& source, std::string& why,
                 const ReadLimit& limit) {
    return read_source_at(AT_FDCWD, path, path, source, why, limit);
}

bool read_source_at(int dirfd, const std::string& name, const std::string& path, Source& source,
                    std::string& why, const ReadLimit& limit) {
    source.path = path;
    source.text.clear();
    source.ignored = 0;
    const Fd fd(open_input(dirfd, name));
    const std::optional<std::size_t> checked = checked_size(path, fd.get(), limit, why);
    if (!checked) return false;
    const std::size_t size = *checked;
    // One byte past the limit shows a file that grew since fstat.
    const std::size_t want = limit.refusal ? limit.bytes + 1 : limit.bytes;
    // The size from fstat is only a first guess; the loop below follows what read returns.
    source.text.resize(size < want ? size : want);
    std::size_t done = 0;
    for (;;) {
        if (done == source.text.size()) {
            if (done == want) break;
            // A full buffer does not prove the end of the file, so it grows by up to 64 KiB, never
            // past want, until read returns 0. A file reported as empty gets its first room here
            // too.
            source.text.resize(done + 65536 < want ? done + 65536 : want);
        }
        const ssize_t n = ::read(fd.get(), source.text.data() + done, source.text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = path + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    source.text.resize(done);
    if (limit.refusal && done > limit.bytes)
        return too_big(path, "more than " + std::to_string(limit.bytes), limit, why);
    // Without a refusal, a limit of 100 and a file of 150 bytes give 100 bytes of text and 50
    // ignored.
    if (done == limit.bytes && size > done) source.ignored = size - done;
    return true;
}

bool map_source(const std::string& path, RecordFile& file, std::string& why,
                const ReadLimit& limit) {
    const Fd fd(open_input(AT_FDCWD, path));
    if (!checked_size(path, fd.get(), limit, why)) return false;
    // Cleared so that a map that fails without setting errno is not reported with a stale error.
    errno = 0;
    if (file.map(fd.get())) return true;
    why = path + ": " + (errno != 0 ? std::strerror(errno) : "cannot be mapped");
    return false;
}

int open_source_at(int dirfd, const std::string& name, const std::string& path,
                   const ReadLimit& limit, std::size_t& size, std::string& why) {
    const int fd = open_input(dirfd, name);
    const std::optional<std::size_t> checked = checked_size(path, fd, limit, why);
    if (checked) {
        size = *checked;
        return fd;
    }
    // A file that was opened but refused is closed here, as the caller gets only -1.
    if (fd >= 0) ::close(fd);
    return -1;
}

bool hold_bytes(const std::string& path, const ReadLimit& limit, HeldBytes& held,
                std::string& why) {
    return hold_bytes_at(AT_FDCWD, path, path, limit, held, why);
}

bool hold_bytes_at(int dirfd, const std::string& name, const std::string& path,
                   const ReadLimit& limit, HeldBytes& held, std::string& why) {
    // The mapped path does not look at limit.refusal. In both paths text is a view into held
    // itself, so it is valid only while held keeps its mapping or its read string.
    if (held.mapped.open_at(dirfd, name.c_str()) && held.mapped.size() > 0) {
        const std::size_t size = held.mapped.size();
        held.text = std::string_view(held.mapped.bytes(0, std::min(size, limit.bytes)),
                                     std::min(size, limit.bytes));
        held.ignored = size - held.text.size();
        return true;
    }
    if (!read_source_at(dirfd, name, path, held.read, why, limit)) return false;
    held.text = held.read.text;
    held.ignored = held.read.ignored;
    return true;
}

}  // namespace rectool

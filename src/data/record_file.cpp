#include "data/record_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>

#include "data/beside.hpp"

namespace {

// Mappings from this size on are unmapped in two halves at once.
constexpr std::size_t kSplitUnmap = 8u << 20;

// Mappings that a SIGBUS may hit. A file that shrinks under its mapping makes
// a read past the new end fault; the handler maps a zero page there so that
// the read completes with zero bytes, as a short read does.
constexpr int kSlots = 8;
std::atomic<std::uintptr_t> g_begin[kSlots];
std::atomic<std::uintptr_t> g_end[kSlots];
// Whether a zero page now stands for some of the file: such a mapping is
// never read again once closed.
std::atomic<bool> g_patched[kSlots];
struct sigaction g_previous;

void on_sigbus(int sig, siginfo_t* info, void* context) {
    const auto addr = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (int i = 0; i < kSlots; ++i) {
        if (addr >= g_begin[i].load() && addr < g_end[i].load()) {
            const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
            void* at = reinterpret_cast<void*>(addr & ~(page - 1));
            if (mmap(at, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
                MAP_FAILED) {
                g_patched[i].store(true);
                return;
            }
        }
    }
    if (g_previous.sa_flags & SA_SIGINFO) {
        g_previous.sa_sigaction(sig, info, context);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(sig);
    } else {
        signal(sig, SIG_DFL);
        raise(sig);
    }
}

void install_sigbus_handler() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction sa {};
    sa.sa_sigaction = on_sigbus;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGBUS, &sa, &g_previous);
}

void register_mapping(const void* base, std::size_t len) {
    const auto b = reinterpret_cast<std::uintptr_t>(base);
    for (int i = 0; i < kSlots; ++i) {
        if (g_end[i].load() == 0) {
            g_patched[i].store(false);
            g_begin[i].store(b);
            g_end[i].store(b + len);
            return;
        }
    }
}

void unregister_mapping(const void* base) {
    const auto b = reinterpret_cast<std::uintptr_t>(base);
    for (int i = 0; i < kSlots; ++i) {
        if (g_begin[i].load() == b && g_end[i].load() != 0) {
            g_end[i].store(0);
            g_begin[i].store(0);
            return;
        }
    }
}

bool patched(const void* base) {
    const auto b = reinterpret_cast<std::uintptr_t>(base);
    for (int i = 0; i < kSlots; ++i)
        if (g_begin[i].load() == b && g_end[i].load() != 0) return g_patched[i].load();
    return false;
}

void unmap(const unsigned char* data, std::size_t size) {
    unregister_mapping(data);
    auto* const base = const_cast<unsigned char*>(data);
    // The page tables of a big mapping are torn down in two halves at once,
    // the later one beside the caller: each of its pages costs about as much
    // to unmap as reading it. Only where the worker is there already: a file
    // opened for its header, at start-up, makes no thread to be closed.
    if (size >= kSplitUnmap && core::Beside::worker_made()) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t half = size / 2 / page * page;
        core::Beside later;
        later.start([&] { madvise(base + half, size - half, MADV_DONTNEED); });
        madvise(base, half, MADV_DONTNEED);
    }
    munmap(base, size);
}

// The mappings of closed files kept for the files' next opening, oldest
// first, while a KeepMappings lives. Only the thread that opens and closes
// files touches them.
struct Kept {
    const unsigned char* data;
    std::size_t size;
    RecordFile::Identity identity;
};
constexpr int kMostKept = 2;  // the pair
Kept g_kept[kMostKept];
int g_kept_count = 0;
int g_keepers = 0;

void forget_kept(int i) {
    unmap(g_kept[i].data, g_kept[i].size);
    for (int j = i + 1; j < g_kept_count; ++j) g_kept[j - 1] = g_kept[j];
    --g_kept_count;
}

// The kept mapping of the file identity names, taken out of the kept ones;
// nullptr when there is none.
const unsigned char* take_kept(const RecordFile::Identity& identity) {
    for (int i = 0; i < g_kept_count; ++i) {
        if (g_kept[i].identity != identity) continue;
        const unsigned char* data = g_kept[i].data;
        for (int j = i + 1; j < g_kept_count; ++j) g_kept[j - 1] = g_kept[j];
        --g_kept_count;
        return data;
    }
    return nullptr;
}

// Keeps the mapping of a file being closed, in place of an older one of the
// same file (changed since, or opened twice) or else of the oldest; false
// when nothing is kept now, and the caller unmaps it.
bool keep(const unsigned char* data, std::size_t size, const RecordFile::Identity& identity) {
    if (g_keepers == 0 || patched(data)) return false;
    for (int i = g_kept_count; i-- > 0;)
        if (g_kept[i].identity.device == identity.device &&
            g_kept[i].identity.inode == identity.inode)
            forget_kept(i);
    if (g_kept_count == kMostKept) forget_kept(0);
    g_kept[g_kept_count++] = {data, size, identity};
    return true;
}

RecordFile::Identity identity_of(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

}  // namespace

RecordFile::KeepMappings::KeepMappings() {
    ++g_keepers;
}

RecordFile::KeepMappings::~KeepMappings() {
    if (--g_keepers > 0) return;
    while (g_kept_count > 0) forget_kept(g_kept_count - 1);
}

bool RecordFile::open(const char* path) {
    return open_at(AT_FDCWD, path);
}

bool RecordFile::open_at(int dirfd, const char* name) {
    close();
    // Read-only, and never blocking on a FIFO: only a regular file is a data file.
    const int fd = ::openat(dirfd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool mapped = map(fd);
    ::close(fd);
    return mapped;
}

bool RecordFile::map(int fd) {
    close();
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size_ = static_cast<std::size_t>(st.st_size);
    identity_ = identity_of(st);
    if (size_ > 0 && !(data_ = take_kept(identity_))) {
        install_sigbus_handler();
        void* map = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map == MAP_FAILED) {
            size_ = 0;
            return false;
        }
        data_ = static_cast<const unsigned char*>(map);
        register_mapping(data_, size_);
    }
    pos_ = 0;
    open_ = true;
    return true;
}

void RecordFile::close() {
    if (data_ && !keep(data_, size_, identity_)) unmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
    pos_ = 0;
    open_ = false;
}

std::size_t RecordFile::read(void* dest, std::size_t n) {
    auto* out = static_cast<unsigned char*>(dest);
    std::size_t have = pos_ < size_ ? size_ - pos_ : 0;
    if (have > n) have = n;
    if (have) std::memcpy(out, data_ + pos_, have);
    if (have < n) std::memset(out + have, 0, n - have);
    pos_ += n;
    return have;
}

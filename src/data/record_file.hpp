// A data file opened for reading only and mapped into memory, read the way a
// stream is: seek to an offset, read a number of bytes. Bytes past the end
// read as zero, also when the file shrinks while it is mapped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class RecordFile {
public:
    // While one lives, a file closed stays mapped (the last few of them), and
    // a file opened again that is still the same one (the device, inode, size
    // and modification time of the descriptor just opened) is read through
    // that mapping instead of a new one that faults in every page again: the
    // reader's session, searching an unchanged file again and again. Its end
    // unmaps what it kept. eqls-rec keeps none: each command starts afresh.
    class KeepMappings {
    public:
        KeepMappings();
        ~KeepMappings();
        KeepMappings(const KeepMappings&) = delete;
        KeepMappings& operator=(const KeepMappings&) = delete;
    };
    // What makes an opened file the same one as before.
    struct Identity {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t seconds = 0, nanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };

    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile() { close(); }

    bool open(const char* path);
    // The file name in the folder open as dirfd, opened and then mapped.
    bool open_at(int dirfd, const char* name);
    // Maps the regular file open as fd, which stays open for its owner: the
    // file checked through fd is the one mapped.
    bool map(int fd);
    void close();
    bool is_open() const { return open_; }

    void seek(long offset) { pos_ = offset < 0 ? 0 : static_cast<std::size_t>(offset); }
    // Copies n bytes from the position into dest and advances; the bytes that
    // lie past the end of the file are zero. Returns the bytes the file held.
    std::size_t read(void* dest, std::size_t n);
    // read() of a size known when compiling, the copy inlined when the file
    // holds every byte: the index builders read a name at every probe.
    template <std::size_t N>
    std::size_t read(char (&dest)[N]) {
        const char* held = bytes(static_cast<long>(pos_), N);
        if (!held) return read(dest, N);
        std::memcpy(dest, held, N);
        pos_ += N;
        return N;
    }
    // The n bytes at offset where the file holds them all, else nullptr; they
    // stay readable while the file is open.
    const char* bytes(long offset, std::size_t n) const {
        if (offset < 0 || static_cast<std::size_t>(offset) > size_ ||
            size_ - static_cast<std::size_t>(offset) < n)
            return nullptr;
        return reinterpret_cast<const char*>(data_) + offset;
    }
    // A hint that the bytes at offset will be read soon; reads nothing and
    // never faults.
    void prefetch(long offset) const {
        if (offset >= 0 && static_cast<std::size_t>(offset) < size_)
            __builtin_prefetch(data_ + offset);
    }
    std::size_t size() const { return size_; }

private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    Identity identity_;
    std::size_t pos_ = 0;
    bool open_ = false;
};

// A file read into memory, with the name it is reported under, and the most
// of each kind of input that eqls-rec reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "data/record_file.hpp"

namespace rectool {

struct Source {
    std::string path;
    std::string text;
    std::size_t ignored = 0;  // bytes past the limit that were left unread
};

// An input's bytes wherever they are held, read or mapped, and the name it
// is reported under.
struct SourceText {
    std::string path;
    std::string_view text;
};

// How far a file is read. A file larger than `bytes` is read up to it, the
// rest counted in Source::ignored, or, when `refusal` names what the limit
// stands for, refused before it is read.
struct ReadLimit {
    std::size_t bytes;
    const char* refusal = nullptr;
};

// The largest file of each kind: a record file at the format's maximum, and
// the longest input that build could turn into one (every value at its
// longest, three UTF-8 bytes a character or quoted with every quote doubled).
extern const ReadLimit kPersonFileLimit;
extern const ReadLimit kDirectoryFileLimit;
extern const ReadLimit kProfilesLimit;
extern const ReadLimit kNamesLimit;

// False, with "path: reason" in why, when the file cannot be read, is not a
// regular file (a device, a FIFO, a folder) or is refused for its size.
bool read_source(const std::string& path, Source& source, std::string& why, const ReadLimit& limit);
// The same for the file name in the folder open as dirfd, reported as path.
bool read_source_at(int dirfd, const std::string& name, const std::string& path, Source& source,
                    std::string& why, const ReadLimit& limit);

// The file name in the folder open as dirfd, open for reading, checked as
// read_source_at checks it, with its size; -1, with "path: reason" in why,
// where that would fail. The caller closes it.
int open_source_at(int dirfd, const std::string& name, const std::string& path,
                   const ReadLimit& limit, std::size_t& size, std::string& why);

// The file checked as read_source checks it (limit.refusal must name the
// limit), then mapped into file instead of read: the profiles, megabytes
// read once, are neither copied nor held in fresh memory. Bytes past the end
// of a file that shrinks meanwhile read as zero.
bool map_source(const std::string& path, RecordFile& file, std::string& why,
                const ReadLimit& limit);

// A record file's first bytes, at most a limit, and how many past them are
// left out: in its mapping, so that they are read once, by their user; read
// into `read` where the file has nothing to map (an empty file, which may
// still give bytes to a read).
struct HeldBytes {
    RecordFile mapped;
    Source read;
    std::string_view text;
    std::size_t ignored = 0;
};

// The file at path held so, up to limit (one without a refusal); false, with
// "path: reason" in why, where read_source would fail.
bool hold_bytes(const std::string& path, const ReadLimit& limit, HeldBytes& held, std::string& why);
bool hold_bytes_at(int dirfd, const std::string& name, const std::string& path,
                   const ReadLimit& limit, HeldBytes& held, std::string& why);

}  // namespace rectool

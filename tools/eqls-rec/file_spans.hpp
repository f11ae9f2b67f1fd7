// A file's bytes as a single pass reads them: held in memory, or read from
// the open file a span at a time into a buffer the reader reuses, so that a
// big file is neither mapped nor copied whole. A span read so lands in the
// processor's cache, as the page cache is copied, where a fresh mapping would
// fault in each page, miss the translation cache on each, and cost about as
// much again to tear down.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "source.hpp"

namespace rectool {

class FileSpans {
public:
    FileSpans() = default;
    explicit FileSpans(std::string_view held) : held_(held), size_(held.size()) {}
    ~FileSpans();
    FileSpans(const FileSpans&) = delete;
    FileSpans& operator=(const FileSpans&) = delete;

    // Opens the file name in the folder open as dirfd, reported as path, up
    // to limit (one without a refusal); false, with "path: reason" in why,
    // where read_source_at would fail.
    bool open_at(int dirfd, const std::string& name, const std::string& path,
                 const ReadLimit& limit, std::string& why);

    // The bytes up to the limit, and how many past it are left out.
    std::size_t size() const { return size_; }
    std::size_t ignored() const { return ignored_; }
    // The n bytes from at, within size(): where they are held, or else read
    // into buffer, which holds n; what a file that shrank no longer holds
    // reads as zero, as a mapping of it would.
    std::string_view span(std::size_t at, std::size_t n, char* buffer) const;

private:
    std::string_view held_;
    int fd_ = -1;
    std::size_t size_ = 0;
    std::size_t ignored_ = 0;
};

}  // namespace rectool

// The hashes of a build's new files for the journal, taken on a thread of
// their own while the files are written: the journal needs them only once
// both are written, and hashing 20 MB takes a good part of the time of
// writing it.
#pragma once

#include <cstdint>
#include <vector>

#include "data/beside.hpp"
#include "data/journal.hpp"
#include "replacement.hpp"

namespace rectool {

class FileHashes {
public:
    // Starts hashing the files' bytes, which stay as they are until put; a
    // file whose hash is given keeps it.
    explicit FileHashes(const std::vector<NewFile>& files);
    FileHashes(const FileHashes&) = delete;
    FileHashes& operator=(const FileHashes&) = delete;

    // The hashes into the entries of the same files, once they are taken.
    void put(std::vector<rec::JournalEntry>& entries);

private:
    std::vector<std::uint64_t> values_;
    core::Beside thread_;
};

}  // namespace rectool

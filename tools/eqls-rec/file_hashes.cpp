#include "file_hashes.hpp"

namespace rectool {

// The build's own thread keeps the signals, whose handlers and held signals
// guard the folder (Beside holds them on its thread).
FileHashes::FileHashes(const std::vector<NewFile>& files) : values_(files.size()) {
    thread_.start([this, &files] {
        for (std::size_t i = 0; i < files.size(); ++i)
            values_[i] = files[i].hash
                             ? *files[i].hash
                             : rec::content_hash(files[i].bytes->data(), files[i].bytes->size());
    });
}

void FileHashes::put(std::vector<rec::JournalEntry>& entries) {
    thread_.join();
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].hash = values_[i];
}

}  // namespace rectool

#include "file_hashes.hpp"

#include <csignal>

namespace rectool {

FileHashes::FileHashes(const std::vector<NewFile>& files) : values_(files.size()) {
    // Every signal stays with the build's own thread, whose handlers and held
    // signals guard the folder: the hashing starts with them all held.
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    thread_ = std::thread([this, &files] {
        for (std::size_t i = 0; i < files.size(); ++i)
            values_[i] = rec::content_hash(files[i].bytes->data(), files[i].bytes->size());
    });
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

FileHashes::~FileHashes() {
    if (thread_.joinable()) thread_.join();
}

void FileHashes::put(std::vector<rec::JournalEntry>& entries) {
    thread_.join();
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].hash = values_[i];
}

}  // namespace rectool

// The person file written into an unnamed file of the output folder while the
// profiles are still being read, on a thread of its own: a build then waits
// for little more than the reading, not for the reading and then the writing
// of 20 MB. Nothing of it is seen in the folder until the replacement names
// it, and a build that is refused or stopped before leaves nothing behind.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>

namespace rectool {

class WrittenAhead {
public:
    // An unnamed file in the folder dir, where dir exists and its file
    // system makes such files; otherwise nothing is written ahead.
    explicit WrittenAhead(const std::string& dir);
    // Stops the writing; the unnamed file goes with its descriptor.
    ~WrittenAhead();
    WrittenAhead(const WrittenAhead&) = delete;
    WrittenAhead& operator=(const WrittenAhead&) = delete;

    // The file's bytes up to size are laid at data and stay there as they
    // are, apart from its header; each call passes the same data and a size
    // no smaller than the last. The bytes after the header are written as
    // they come, in pieces.
    void laid(const unsigned char* data, std::size_t size);
    // The whole file, size bytes at data, its header among them: writes what
    // is left and the header. The descriptor of the unnamed file that holds
    // exactly these bytes, still owned here, or -1 where they could not all
    // be written (the replacement then writes them itself, with the room
    // they took given back).
    int finish(const unsigned char* data, std::size_t size);
    // Stops the writing, for a build that writes nothing: the thread no
    // longer reads the bytes laid.
    void stop();
    // Stops the writing and lets the unnamed file go, with the room it took.
    void release();
    // Whether the unnamed file was made in the folder open as dirfd: the
    // command reaches its folder through that one descriptor, and a folder
    // swapped for another under the same path in between gets the bytes
    // written anew.
    bool made_in(int dirfd) const;

private:
    void write_laid();
    // Ends the thread once it has written what is laid, or, unless written,
    // as soon as it may.
    void join(bool written);

    int fd_ = -1;
    dev_t folder_device_ = 0;
    ino_t folder_inode_ = 0;
    const unsigned char* data_ = nullptr;
    std::atomic<std::size_t> laid_{0};
    std::size_t told_ = 0;  // the size at which the thread was last woken
    std::size_t written_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    pthread_t thread_{};
    bool running_ = false;
};

}  // namespace rectool

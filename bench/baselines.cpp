/*
 * Reads a file through, or replaces one by way of a synced temporary, with plain POSIX calls.
 */
#include "baselines.hpp"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace bench {

std::size_t read_through(const std::string& path) {
    // Kept between calls, so only the first pass pays for allocating it.
    static std::vector<char> buffer(64 * 1024);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::size_t total = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
        total += static_cast<std::size_t>(n);
        benchmark::ClobberMemory();
    }
    ::close(fd);
    return total;
}

bool write_durably(const std::string& folder, const std::string& name, const std::string& bytes) {
    const std::string temporary = folder + "/." + name + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    // write() may take fewer bytes than asked; the next turn resumes at done.
    for (ssize_t n = 0; done < bytes.size(); done += static_cast<std::size_t>(n))
        if ((n = ::write(fd, bytes.data() + done, bytes.size() - done)) <= 0) break;
    // Synced before the rename, or a crash could leave name on incomplete data.
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    // close() stands first so that it runs even when written is false.
    return ::close(fd) == 0 && written &&
           std::rename(temporary.c_str(), (folder + "/" + name).c_str()) == 0;
}

bool sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // A rename changes the folder, not the file, so the file's own fsync does not cover it.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace bench

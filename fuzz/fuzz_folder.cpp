/*
 * Gives the process one working folder, kept in g_folder from the first request on, with plain
 * descriptor reads and writes for the files in it. InPrivateFolder enters that folder for a scope
 * and returns on leaving it. Failed opens, writes and folder changes abort, so a broken setup
 * stops the run at once.
 */
#include "fuzz_folder.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fuzz {
namespace {

std::string g_folder;

void remove_folder() {
    // With an error code the removal reports failure without throwing, which matters in an exit
    // handler.
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
}

}  // namespace

const std::string& private_folder() {
    // A folder named by the environment is not registered for removal, so it outlives the process.
    if (const char* given = std::getenv("EQLS_FUZZ_FOLDER"); given && g_folder.empty()) {
        g_folder = given;
        std::filesystem::create_directories(g_folder);
    }
    if (g_folder.empty()) {
        char in_memory[] = "/dev/shm/eqls-fuzz-XXXXXX";
        char on_disk[] = "/tmp/eqls-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place, hence the writable arrays; where the first folder
        // can't be made, /tmp is tried.
        const char* dir = mkdtemp(in_memory);
        if (!dir) dir = mkdtemp(on_disk);
        if (!dir) abort();
        g_folder = dir;
        atexit(remove_folder);
    }
    return g_folder;
}

void write_file(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) abort();
    while (!bytes.empty()) {
        // write may take fewer bytes than asked, so the loop drops what was taken and goes on with
        // the rest.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0) abort();
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
}

std::string read_file(const std::string& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) abort();
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, buffer + n);
    ::close(fd);
    return bytes;
}

InPrivateFolder::InPrivateFolder() : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0 || ::chdir(private_folder().c_str()) != 0) abort();
}

InPrivateFolder::~InPrivateFolder() {
    if (::fchdir(previous_) != 0) abort();
    ::close(previous_);
}

void absolute_artifact_prefix(int* argc, char*** argv) {
    // Static because argv points into these after the return.
    static std::vector<std::string> words;
    static std::vector<char*> pointers;
    const std::string here = std::filesystem::current_path().string() + "/";
    bool given = false;
    words.assign(*argv, *argv + *argc);
    for (std::string& w : words) {
        for (const std::string flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
            if (w.compare(0, flag.size(), flag) != 0) continue;
            given = true;
            // Started in /work, a value of out/ becomes /work/out/, and an empty one becomes
            // /work/.
            if (w.size() == flag.size() || w[flag.size()] != '/') w.insert(flag.size(), here);
        }
    }
    if (!given) words.push_back("-artifact_prefix=" + here);
    pointers.clear();
    // Pointers are taken only once words has its final size, since push_back may move the strings.
    for (std::string& w : words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(words.size());
    *argv = pointers.data();
}

}  // namespace fuzz

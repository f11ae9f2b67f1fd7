/*
 * Runs commands one at a time in a helper process and reports each one's wall time, peak memory
 * and success. start_launcher must come first, since it makes the two pipes and forks the helper.
 * Each run_process then sends one request and blocks for one reply, so the two are matched by
 * order alone. stop_launcher ends the helper by closing the pipes.
 */
#include "launcher.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>

extern char** environ;

namespace bench {

namespace {

pid_t g_helper = -1;
int g_requests = -1;  // to the helper: a length, then the words, NUL after each
int g_replies = -1;   // from it: an Outcome

// A pipe may hand over fewer bytes than asked, so this loops until size is reached; end of file or
// an error gives false.
bool read_all(int fd, void* data, std::size_t size) {
    auto* at = static_cast<char*>(data);
    for (ssize_t n; size > 0; at += n, size -= static_cast<std::size_t>(n))
        if ((n = ::read(fd, at, size)) <= 0) return false;
    return true;
}

bool write_all(int fd, const void* data, std::size_t size) {
    const auto* at = static_cast<const char*>(data);
    for (ssize_t n; size > 0; at += n, size -= static_cast<std::size_t>(n))
        if ((n = ::write(fd, at, size)) <= 0) return false;
    return true;
}

Outcome spawn_and_wait(std::vector<char*>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, args.back(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The slot of the error file's path becomes the null pointer that must end argv, so the
    // command never sees the path.
    args.back() = nullptr;
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    int status = 0;
    rusage usage{};
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0 &&
        wait4(pid, &status, 0, &usage) == pid) {
        const auto end = std::chrono::steady_clock::now();
        outcome.ms = std::chrono::duration<double, std::milli>(end - start).count();
        outcome.peak_kb = usage.ru_maxrss;
        // A command killed by a signal or exiting nonzero still has its time and memory filled in,
        // but is not done.
        outcome.done = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return outcome;
}

// The helper: one request at a time, until the program closes its end.
[[noreturn]] void serve(int requests, int replies) {
    for (std::uint32_t size; read_all(requests, &size, sizeof size);) {
        std::string words(size, '\0');
        if (!read_all(requests, words.data(), size)) break;
        std::vector<char*> args;
        // Each word starts one past the previous NUL: "ls\0-l\0e\0" has size 8 and gives starts 0,
        // 3 and 6, then 8 ends the loop. The pointers lead into words, which must outlive the
        // spawn.
        for (std::size_t at = 0; at < words.size(); at = words.find('\0', at) + 1)
            args.push_back(&words[at]);
        const Outcome outcome = spawn_and_wait(args);
        if (!write_all(replies, &outcome, sizeof outcome)) break;
    }
    // Skips the exit handlers and stdio buffers inherited from the parent by the fork.
    _exit(0);
}

}  // namespace

void start_launcher() {
    int requests[2], replies[2];
    // Close-on-exec keeps the pipe ends out of the spawned commands.
    if (pipe2(requests, O_CLOEXEC) != 0 || pipe2(replies, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    // The helper must drop its copy of the requests' write end, or it would never see end of file.
    if (pid == 0) {
        ::close(requests[1]);
        ::close(replies[0]);
        serve(requests[0], replies[1]);
    }
    ::close(requests[0]);
    ::close(replies[1]);
    g_helper = pid;
    g_requests = requests[1];
    g_replies = replies[0];
}

void stop_launcher() {
    ::close(g_requests);
    ::close(g_replies);
    // Waiting before the closes would block forever, as the helper would still be reading.
    waitpid(g_helper, nullptr, 0);
}

Outcome run_process(const std::vector<std::string>& argv, const std::string& err_path) {
    std::string words;
    for (const std::string& w : argv) words += w + '\0';
    words += err_path + '\0';
    const auto size = static_cast<std::uint32_t>(words.size());
    Outcome outcome;
    // The length goes first so that the helper knows how many bytes of words to read.
    if (!write_all(g_requests, &size, sizeof size) ||
        !write_all(g_requests, words.data(), words.size()) ||
        !read_all(g_replies, &outcome, sizeof outcome))
        return {};
    return outcome;
}

}  // namespace bench

/*
 * Runs command lines in a forked helper and measures their time and peak memory. run_process sends
 * the words down one pipe; serve reads them, run_words splits them into pipelines, run_pipeline
 * spawns and waits for the programs, and the Outcome comes back on the other pipe. start_launcher
 * sets the descriptors and the pid that the other calls use, so it must come first and
 * stop_launcher last. Replies carry nothing that ties them to a request, so calls to run_process
 * must not overlap.
 */
#include "launcher.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "command_line.hpp"

extern char** environ;

namespace bench {

namespace {

pid_t g_helper = -1;
int g_requests = -1;  // to the helper: a length, then the words, NUL after each
int g_replies = -1;   // from it: an Outcome

// A pipe may hand over fewer bytes than asked for, so this reads on until size bytes are in; false
// on an error or when the other end closes early.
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

// A program of a pipeline: its environment and its arguments.
struct Program {
    std::vector<std::string> environment;
    std::vector<char*> argv;
};

// True for a name followed by =: LC_ALL=C qualifies, while --year and /a=b do not.
bool assigns(const char* word) {
    const char* c = word;
    if (!std::isalpha(static_cast<unsigned char>(*c)) && *c != '_') return false;
    while (std::isalnum(static_cast<unsigned char>(*c)) || *c == '_') ++c;
    return *c == '=';
}

// The pipelines of words, each a list of programs.
std::vector<std::vector<Program>> pipelines(const std::vector<char*>& words) {
    std::vector<std::vector<Program>> lines(1, std::vector<Program>(1));
    for (char* w : words) {
        if (w == kAndThen) {
            lines.emplace_back(1);
        } else if (w == kPipe) {
            lines.back().emplace_back();
        } else {
            Program& p = lines.back().back();
            // Assignments count only before the program's name; after it, a word like a=b is an
            // ordinary argument.
            if (p.argv.empty() && assigns(w))
                p.environment.emplace_back(w);
            else
                p.argv.push_back(w);
        }
    }
    return lines;
}

// environ with the assignments put in, each replacing a variable of its name.
std::vector<char*> environment_with(std::vector<std::string>& assignments) {
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        // The comparison takes in the =, so that LC=x does not replace LC_ALL.
        for (const std::string& a : assignments)
            replaced = replaced || std::strncmp(*e, a.c_str(), a.find('=') + 1) == 0;
        if (!replaced) env.push_back(*e);
    }
    // The result points into assignments and environ, so neither may change before the spawn.
    for (std::string& a : assignments) env.push_back(a.data());
    env.push_back(nullptr);
    return env;
}

// Starts the programs of one pipeline and waits for them all; true when the
// last one exited with 0.
bool run_pipeline(std::vector<Program>& programs, const char* err_path, Outcome& outcome) {
    std::vector<pid_t> pids;
    int input = -1;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        Program& p = programs[i];
        int pipe_ends[2] = {-1, -1};
        const bool last = i + 1 == programs.size();
        // Close-on-exec keeps the pipe's ends out of the programs except as the 0 or 1 that dup2
        // makes; a stray write end would keep a reader from seeing the end of its input.
        if (!last && pipe2(pipe_ends, O_CLOEXEC) != 0) break;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (input < 0)
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        else
            posix_spawn_file_actions_adddup2(&actions, input, 0);
        if (last)
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        else
            posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
        // Programs of a pipeline open this file separately; O_APPEND keeps them from writing over
        // each other.
        posix_spawn_file_actions_addopen(&actions, 2, err_path, O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        std::vector<char*> env = environment_with(p.environment);
        p.argv.push_back(nullptr);
        pid_t pid = -1;
        const bool started =
            !p.argv.empty() && p.argv[0] &&
            posix_spawnp(&pid, p.argv[0], &actions, nullptr, p.argv.data(), env.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        // The helper's own copies must go too, the write end above all, or the next program would
        // wait forever for its input to end. The read end is kept for that program.
        if (input >= 0) ::close(input);
        if (!last) ::close(pipe_ends[1]);
        input = pipe_ends[0];
        if (!started) break;
        pids.push_back(pid);
    }
    // Still open only when the loop broke off early; kept open, it could leave a program blocked
    // on writing to it and the waits below without an end.
    if (input >= 0) ::close(input);
    bool succeeded = pids.size() == programs.size();
    for (std::size_t i = 0; i < pids.size(); ++i) {
        int status = 0;
        rusage usage{};
        if (wait4(pids[i], &status, 0, &usage) != pids[i]) {
            succeeded = false;
            continue;
        }
        // wait4 reports each child by itself; the peak is the largest, not the sum, and carries
        // over from one pipeline to the next in the same outcome.
        outcome.peak_kb = std::max(outcome.peak_kb, static_cast<long>(usage.ru_maxrss));
        // As in a shell, only the last program's status counts: false | true succeeds, provided
        // every program was started.
        if (i + 1 == programs.size())
            succeeded = succeeded && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return succeeded;
}

// Runs the command line of words, err_path last among them.
Outcome run_words(std::vector<char*>& words) {
    const char* err_path = words.back();
    words.pop_back();
    // Emptied once per command line, since the programs only append, and before the clock starts.
    const int truncate = ::open(err_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (truncate >= 0) ::close(truncate);
    std::vector<std::vector<Program>> lines = pipelines(words);
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    bool done = true;
    for (std::vector<Program>& line : lines)
        if (!(done = run_pipeline(line, err_path, outcome))) break;
    const auto end = std::chrono::steady_clock::now();
    outcome.ms = std::chrono::duration<double, std::milli>(end - start).count();
    outcome.done = done;
    return outcome;
}

// The helper: one request at a time, until the program closes its end.
[[noreturn]] void serve(int requests, int replies) {
    for (std::uint32_t size; read_all(requests, &size, sizeof size);) {
        std::string words(size, '\0');
        if (!read_all(requests, words.data(), size)) break;
        std::vector<char*> args;
        // Every word ends in NUL, so an empty one survives: "a\0\0b\0" gives a, an empty word and
        // b.
        for (std::size_t at = 0; at < words.size(); at = words.find('\0', at) + 1)
            args.push_back(&words[at]);
        const Outcome outcome = run_words(args);
        if (!write_all(replies, &outcome, sizeof outcome)) break;
    }
    // _exit skips the exit handlers and stream buffers inherited from the program, which would
    // otherwise run or be written twice.
    _exit(0);
}

}  // namespace

void start_launcher() {
    int requests[2], replies[2];
    if (pipe2(requests, O_CLOEXEC) != 0 || pipe2(replies, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    // The helper must drop its copy of the requests' write end, or it would never see the pipe
    // close and stop_launcher would hang in waitpid.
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
    waitpid(g_helper, nullptr, 0);
}

Outcome run_process(const std::vector<std::string>& argv, const std::string& err_path) {
    std::string words;
    for (const std::string& w : argv) words += w + '\0';
    words += err_path + '\0';
    const auto size = static_cast<std::uint32_t>(words.size());
    Outcome outcome;
    // If the helper cannot be reached, the caller gets a default Outcome, with done false, as for
    // a command that failed.
    if (!write_all(g_requests, &size, sizeof size) ||
        !write_all(g_requests, words.data(), words.size()) ||
        !read_all(g_replies, &outcome, sizeof outcome))
        return {};
    return outcome;
}

}  // namespace bench

// Runs the eqls-rec program itself in the current directory, for the tests
// that kill a build, run two at once or give it a full disk as its output.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace rectest {

// Where the program's standard output goes.
enum class Output { Captured, DevFull, ClosedPipe };

// A user to run the program as, with no groups but its own.
struct User {
    uid_t uid;
    gid_t gid;
};

// nobody:nogroup, where this system has them.
inline std::optional<User> nobody() {
    const passwd* p = ::getpwnam("nobody");
    const group* g = ::getgrnam("nogroup");
    if (!p || !g) return std::nullopt;
    return User{p->pw_uid, g->gr_gid};
}

struct Launch {
    std::vector<std::string> args;
    std::vector<std::string> env = {};  // NAME=value, added to this process's
    mode_t umask = 022;
    Output output = Output::Captured;
    std::optional<User> user = std::nullopt;  // this process's own unless given (root only)
    // A program that runs eqls-rec, its path and args following these words.
    std::vector<std::string> wrapper = {};
};

struct Finished {
    int status;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

inline std::string read_back(int fd) {
    std::string text;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(fd);
    return text;
}

// A started program, waited for by finish().
class Program {
public:
    explicit Program(const Launch& launch)
        : out_(::memfd_create("out", 0)), err_(::memfd_create("err", 0)) {
        // A pipe whose reading end is closed before the program starts.
        int pipe_ends[2] = {-1, -1};
        if (launch.output == Output::ClosedPipe) {
            if (::pipe(pipe_ends) != 0) std::abort();
            ::close(pipe_ends[0]);
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::umask(launch.umask);
            // Opened before the user changes: another user may not reach the
            // build folder (a private temporary one), yet may run the program.
            const int program = ::open(EQLS_REC_PROGRAM, O_PATH | O_CLOEXEC);
            if (launch.user && (::setgroups(0, nullptr) != 0 || ::setgid(launch.user->gid) != 0 ||
                                ::setuid(launch.user->uid) != 0))
                ::_exit(126);
            for (const std::string& e : launch.env) ::putenv(const_cast<char*>(e.c_str()));
            int out = out_;
            if (launch.output == Output::DevFull) out = ::open("/dev/full", O_WRONLY);
            if (launch.output == Output::ClosedPipe) out = pipe_ends[1];
            ::dup2(out, 1);
            ::dup2(err_, 2);
            std::vector<char*> argv;
            for (const std::string& w : launch.wrapper)
                argv.push_back(const_cast<char*>(w.c_str()));
            argv.push_back(const_cast<char*>(EQLS_REC_PROGRAM));
            for (const std::string& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            if (launch.wrapper.empty())
                ::fexecve(program, argv.data(), environ);
            else
                ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        if (launch.output == Output::ClosedPipe) ::close(pipe_ends[1]);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    // A program still running or stopped when a test gives up is killed.
    ~Program() {
        if (pid_ > 0) ::kill(pid_, SIGKILL), finish();
    }

    pid_t pid() const { return pid_; }
    // Waits until the program stops itself (the test hook's STOP).
    bool wait_stopped() const {
        int status = 0;
        return ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
    }
    Finished finish() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return {code, read_back(out_), read_back(err_)};
    }

private:
    int out_;
    int err_;
    pid_t pid_ = -1;
};

inline Finished run(const Launch& launch) {
    return Program(launch).finish();
}

// Whether pid comes to wait for a lock on a file within ten seconds, as
// /proc/locks shows it.
inline bool waits_for_lock(pid_t pid) {
    const std::string mark = std::string(" ").append(std::to_string(pid)).append(" ");
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);)
            if (line.find("->") != std::string::npos && line.find(mark) != std::string::npos)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < give_up);
    return false;
}

}  // namespace rectest

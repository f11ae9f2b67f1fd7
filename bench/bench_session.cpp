// The program as a user waits for it: eqls started on a pseudo-terminal in
// the folder of 32767 persons, keys typed one at a time, each answered when
// the output has stopped. For each action, from the key (for the start, the
// fork of the program) to the last byte after an idle pause, and the bytes
// that reached the terminal. One more session runs under strace, which slows
// the program and so only counts the write calls that reached the terminal
// (a write into a memory file that is later sent whole is not one). Beside
// it the same keys run in this process on the cell model, with no terminal:
// the work alone, and the screen updates and changed cells that the
// terminal had to be told about.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_data.hpp"
#include "budget.hpp"
#include "common.hpp"
#include "screen/console/conio.hpp"
#include "screen/console/keys.hpp"
#include "screen/console/screen.hpp"
#include "screen/console/scripted.hpp"
#include "shell/run.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSessions = 3;
constexpr int kSettleMs = 100;  // quiet after a key that is not measured
constexpr int kIdleMs = 300;    // quiet that ends a measured action
constexpr int kStartMs = 5000;  // the most the title screen may take
constexpr const char* kStart = "start to the title screen";
constexpr const char* kBarMove = "bar move (main menu)";

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A step of the session: its keys, the action (if any) measured on the last;
// the step of no keys is the start, measured from the fork.
struct Step {
    const char* action;
    std::vector<int> keys;
};

std::vector<int> typed(const std::string& text, int last) {
    std::vector<int> keys(text.begin(), text.end());
    keys.push_back(last);
    return keys;
}

std::vector<Step> session_steps(const bench::GeneratedFiles& files) {
    const int down = key::extended(key::scan::Down);
    const int up = key::extended(key::scan::Up);
    std::vector<Step> steps = {{kStart, {}},
                               {"start to the main menu (Enter on the title)", {key::Enter}}};
    for (int i = 0; i < 4; ++i) {
        steps.push_back({kBarMove, {down}});
        steps.push_back({kBarMove, {up}});
    }
    const std::vector<Step> rest = {
        {nullptr, {'1', 'N'}},
        {"name found (Enter)", typed(files.found_name(), key::Enter)},
        {nullptr, {' ', 'N'}},
        {"name not found (Enter)", typed("Nobody Of That Name", key::Enter)},
        {nullptr, {key::Enter}},
        {"Page Down in the name field", {key::extended(key::scan::PageDown)}},
        {nullptr, {key::Escape, key::Escape, key::Escape, '2'}},
        {"listing, first page (Enter)",
         typed(bench::GeneratedFiles::biggest_directory(), key::Enter)},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    for (int i = 0; i < 5; ++i) steps.push_back({"listing, page turn", {' '}});
    return steps;
}

// What one key cost.
struct Cost {
    double ms = 0;
    long writes = 0;
    long bytes = 0;
};

// Bytes an xterm sends for a key, in the keypad mode that the program sets.
std::string terminal_bytes(int k) {
    if (!key::is_extended(k)) return std::string(1, static_cast<char>(k == key::Enter ? '\r' : k));
    switch (k & 0xff) {
        case key::scan::Up:
            return "\x1bOA";
        case key::scan::Down:
            return "\x1bOB";
        case key::scan::PageDown:
            return "\x1b[6~";
        default:
            return "";
    }
}

// eqls 98 on a pseudo-terminal of 80 x 50, the report's size.
class Program {
public:
    // With a trace file, eqls runs under strace, which logs every write call
    // with its time and what the descriptor names.
    Program(const std::string& folder, const std::string& trace = "") {
        winsize size{};
        size.ws_row = 50;
        size.ws_col = 80;
        int slave = -1;
        if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
        std::fflush(nullptr);
        forked_wall_ = wall_seconds();
        forked_ = Clock::now();
        pid_ = fork();
        if (pid_ == 0) {
            close(master_);
            setsid();
            if (ioctl(slave, TIOCSCTTY, 0) != 0) _exit(4);
            for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
            if (slave > 2) close(slave);
            if (chdir(folder.c_str()) != 0) _exit(5);
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            if (trace.empty())
                execl(EQLS_PROGRAM, "eqls", "98", static_cast<char*>(nullptr));
            else
                execlp("strace", "strace", "-f", "-qq", "-ttt", "-y", "-e", "trace=write,writev",
                       "-o", trace.c_str(), EQLS_PROGRAM, "98", static_cast<char*>(nullptr));
            _exit(6);
        }
        close(slave);
    }
    ~Program() {
        if (pid_ > 0) {
            // The program and, when traced, strace: the group of the session.
            kill(-pid_, SIGTERM);
            while (drain(kSettleMs).bytes > 0) {
            }
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Waits for the title screen until the output has stopped for kIdleMs:
    // its cost from the fork, no bytes when the program did not start. The
    // wall-clock times around it, and around a key, are those of the trace.
    Cost start(double& forked_at, double& quiet_at) {
        forked_at = forked_wall_;
        const Cost cost = pid_ > 0 ? drain(kStartMs, kIdleMs, forked_) : Cost{};
        quiet_at = wall_seconds();
        return cost;
    }

    // Types one key and waits until the output has stopped for quiet_ms.
    Cost press(int k, int quiet_ms, double& sent_at, double& quiet_at) {
        const std::string bytes = terminal_bytes(k);
        sent_at = wall_seconds();
        const Clock::time_point sent = Clock::now();
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            return {};
        Cost cost = drain(quiet_ms, quiet_ms, sent);
        quiet_at = wall_seconds();
        return cost;
    }

private:
    // Reads until quiet_ms pass without output (first_ms for the first byte);
    // ms is from `from` to the last byte.
    Cost drain(int first_ms, int quiet_ms = kSettleMs, Clock::time_point from = Clock::now()) {
        Cost cost;
        for (int wait = first_ms;; wait = quiet_ms) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, wait) <= 0) break;
            char buffer[65536];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                break;
            }
            cost.bytes += n;
            cost.ms = ms_between(from, Clock::now());
        }
        return cost;
    }
    static double wall_seconds() {
        timespec t{};
        clock_gettime(CLOCK_REALTIME, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    Clock::time_point forked_;
    double forked_wall_ = 0;
};

// The times of the write calls in a trace that went to a pseudo-terminal.
std::vector<double> terminal_writes(const std::string& trace) {
    std::vector<double> times;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const std::size_t call = line.find(" write");
        if (call == std::string::npos || line.find("</dev/pts/", call) == std::string::npos)
            continue;
        const std::size_t at = line.find(' ');
        if (at != std::string::npos) times.push_back(std::atof(line.c_str() + at + 1));
    }
    return times;
}

// The scripted keyboard that also counts the shows that changed anything:
// cells, the cursor or its shape. Each read notes the time and the counts.
class CountingKeyboard : public con::ScriptedBackend {
public:
    struct Read {
        Clock::time_point at;
        long updates;
        long cells;
    };
    CountingKeyboard() {
        on_read = [this] { reads_.push_back({Clock::now(), updates_, cells_}); };
    }
    void show(const con::Screen& s) override {
        long changed = 0;
        for (int row = 1; row <= s.rows(); ++row)
            for (int col = 1; col <= con::kCols; ++col)
                changed += row > last_.rows() || !(s.cell(col, row) == last_.cell(col, row));
        if (changed > 0 || s.rows() != last_.rows() || s.cursor_col() != last_.cursor_col() ||
            s.cursor_row() != last_.cursor_row() || s.cursor_shape() != last_.cursor_shape())
            ++updates_;
        cells_ += changed;
        last_ = s;
    }
    const std::vector<Read>& reads() const { return reads_; }

private:
    con::Screen last_;
    long updates_ = 0;
    long cells_ = 0;
    std::vector<Read> reads_;
};

struct InProcess {
    double ms = 0;
    long updates = 0;
    long cells = 0;
};

// The same keys on the cell model: what the start to the first read cost,
// then each key, in key order.
std::vector<InProcess> run_in_process(const std::vector<int>& keys) {
    reset_globals();
    con::Screen screen;
    CountingKeyboard keyboard;
    for (int k : keys) keyboard.keys({k});
    std::vector<CountingKeyboard::Read> r = {{Clock::now(), 0, 0}};
    ::run_program(screen, keyboard);
    reset_globals();
    r.insert(r.end(), keyboard.reads().begin(), keyboard.reads().end());
    std::vector<InProcess> costs;
    for (std::size_t i = 0; i + 1 < r.size() && i <= keys.size(); ++i)
        costs.push_back({ms_between(r[i].at, r[i + 1].at), r[i + 1].updates - r[i].updates,
                         r[i + 1].cells - r[i].cells});
    return costs;
}

// The figures of one action over all its occurrences.
struct Figures {
    int count = 0;
    double e2e_ms = 1e30;
    double inprocess_ms = 1e30;
    long writes = 0;  // of the occurrence with most writes per update
    long updates = 0;
    long bytes = 0;  // the most of any occurrence
    long cells = 0;  // the fewest of any occurrence
    void add(const Cost& e2e, const InProcess& in) {
        e2e_ms = std::min(e2e_ms, e2e.ms);
        inprocess_ms = std::min(inprocess_ms, in.ms);
        const auto ratio = [](long w, long u) { return u > 0 ? double(w) / u : w > 0 ? 1e9 : 0; };
        if (count == 0 || ratio(e2e.writes, in.updates) > ratio(writes, updates)) {
            writes = e2e.writes;
            updates = in.updates;
        }
        bytes = std::max(bytes, e2e.bytes);
        cells = count == 0 ? in.cells : std::min(cells, in.cells);
        ++count;
    }
};

// One session on a pseudo-terminal: what the start cost, then each key, in
// key order, or nothing when the program did not start. With a trace, the
// write calls that reached the terminal are counted for each.
std::vector<Cost> on_terminal(const std::string& folder, const std::vector<Step>& steps,
                              const std::string& trace = "") {
    std::vector<Cost> costs;
    std::vector<std::pair<double, double>> windows;
    {
        Program program(folder, trace);
        double forked = 0, shown = 0;
        costs.push_back(program.start(forked, shown));
        if (costs.back().bytes == 0) return {};
        windows.emplace_back(forked, shown);
        for (const Step& s : steps) {
            for (std::size_t i = 0; i < s.keys.size(); ++i) {
                double sent = 0, quiet = 0;
                const bool measured = s.action && i + 1 == s.keys.size();
                costs.push_back(
                    program.press(s.keys[i], measured ? kIdleMs : kSettleMs, sent, quiet));
                windows.emplace_back(sent, quiet);
            }
        }
    }
    if (trace.empty()) return costs;
    const std::vector<double> writes = terminal_writes(trace);
    if (writes.empty()) return {};
    for (std::size_t k = 0; k < costs.size(); ++k)
        costs[k].writes = std::count_if(writes.begin(), writes.end(), [&](double t) {
            return t >= windows[k].first && t <= windows[k].second;
        });
    return costs;
}

}  // namespace

namespace bench {

std::string run_session() {
    const GeneratedFiles& files = bench::files(rec::kMaxPersons);
    const std::vector<Step> steps = session_steps(files);
    std::vector<int> keys;
    for (const Step& s : steps) keys.insert(keys.end(), s.keys.begin(), s.keys.end());

    std::vector<std::string> order;
    std::map<std::string, Figures> actions;
    std::string failure;
    const std::string trace = files.folder() + "/write-calls.trace";
    // Each run gives the start's cost first, then one per key.
    const std::size_t runs = keys.size() + 1;
    const std::vector<Cost> counted = on_terminal(files.folder(), steps, trace);
    if (counted.size() != runs) failure = "eqls did not run under strace";
    for (int session = 0; session < kSessions && failure.empty(); ++session) {
        const std::vector<Cost> e2e = on_terminal(files.folder(), steps);
        if (e2e.size() != runs) {
            failure = "eqls did not start on the pseudo-terminal";
            break;
        }
        files.use();
        const std::vector<InProcess> in = run_in_process(keys);
        if (in.size() != runs) {
            failure = "the in-process run read fewer keys than the session has";
            break;
        }
        std::size_t at = 0;
        for (const Step& s : steps) {
            at += s.keys.size();
            if (!s.action) continue;
            if (!actions.count(s.action)) order.push_back(s.action);
            Cost cost = e2e[at];
            cost.writes = counted[at].writes;
            actions[s.action].add(cost, in[at]);
        }
    }
    files.use();

    char line[256];
    std::string table =
        "\nEnd to end at 32767 persons (key or fork to last byte on a pseudo-terminal, " +
        std::to_string(kIdleMs) + " ms idle after; fastest of each)\n";
    if (!failure.empty()) {
        // A figure that is never measured is over its budget.
        budget("end-to-end session: " + failure, "e2e:session", "e2e:session", 1.0);
        return table + failure + "\n";
    }
    std::snprintf(line, sizeof line, "%-44s %9s %11s %7s %8s %8s %8s\n", "action", "e2e ms",
                  "in-proc ms", "writes", "updates", "bytes", "cells");
    table += line;
    for (const std::string& name : order) {
        const Figures& f = actions[name];
        std::snprintf(line, sizeof line, "%-44s %9.2f %11.2f %7ld %8ld %8ld %8ld\n", name.c_str(),
                      f.e2e_ms, f.inprocess_ms, f.writes, f.updates, f.bytes, f.cells);
        table += line;
        figures()["e2e:" + name + ":writes"] = static_cast<double>(f.writes);
        figures()["inproc:" + name + ":updates"] = static_cast<double>(f.updates);
        // The start also has the screen library's own setup write (the
        // alternate screen, keypad mode), which is no screen update.
        if (name == kStart) continue;
        budget("one write per screen update: " + name, "e2e:" + name + ":writes",
               "inproc:" + name + ":updates", 1.0);
    }
    const Figures& bar = actions[kBarMove];
    figures()["e2e:bar move:bytes"] = static_cast<double>(bar.bytes);
    figures()["inproc:bar move:cells"] = static_cast<double>(bar.cells);
    budget("bytes per bar move / changed cells", "e2e:bar move:bytes", "inproc:bar move:cells",
           4.0);
    return table;
}

}  // namespace bench

// One move of the main menu's highlight bar, shown by the terminal backend on
// a private pseudo-terminal: the bytes written for the move against the cells
// that changed. A show after every cell changed is counted for comparison.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "budget.hpp"
#include "screen/console/conio.hpp"
#include "screen/console/terminal.hpp"
#include "screen/menu.hpp"
#include "screen/winclass.hpp"
#include "shell/main_menu.hpp"
#include "shell/startup.hpp"

namespace {

// Ends each show's output, with the number of cells it changed: an
// application string, which terminals do not display and ncurses never
// writes. It travels in order with the output; a signal on another channel
// could arrive before the kernel has passed all of the output on.
constexpr char kMark[] = "\x1b_shown ";
constexpr char kMarkEnd[] = "\x1b\\";

// Commands to the drawing process, one byte each.
constexpr char kMove = 'm';
constexpr char kRepaint = 'r';

constexpr int kTimeoutMs = 5000;

// ---- The drawing process: the system's pieces on the real backend. ----

int changed_cells(const con::Screen& before, const con::Screen& after) {
    int n = 0;
    for (int row = 1; row <= after.rows(); ++row)
        for (int col = 1; col <= con::kCols; ++col)
            n += before.cell(col, row) == after.cell(col, row) ? 0 : 1;
    return n;
}

void show_marked(const con::Screen& before) {
    con::present();
    char mark[32];
    const int n = std::snprintf(mark, sizeof mark, "%s%d%s", kMark,
                                changed_cells(before, con::screen()), kMarkEnd);
    for (int done = 0; done < n;) {
        const ssize_t w = write(STDOUT_FILENO, mark + done, static_cast<std::size_t>(n - done));
        if (w <= 0) _exit(3);
        done += static_cast<int>(w);
    }
}

// The screen as start-up and the main menu leave it, the bar on the first item.
void draw_main_menu() {
    con::clrscr();
    con::_setcursortype(con::NOCURSOR);
    con::textmode(con::C80);
    con::textbackground(0);
    con::clrscr();
    main_screen();
    open_main_menu();
    flip(0);
}

void change_every_cell() {
    con::window(1, 1, con::kCols, con::screen().rows());
    for (int row = 0; row < con::screen().rows(); ++row) flip(static_cast<unsigned char>(row));
}

// Moves the bar as the menu does for Down and Up, between the first two
// items, until the command pipe closes.
[[noreturn]] void draw(int commands) {
    std::string why;
    auto terminal = con::TerminalBackend::start(why);
    if (!terminal) {
        const ssize_t written = write(STDOUT_FILENO, why.data(), why.size());
        _exit(written < 0 ? 3 : 2);
    }
    con::Screen screen;
    con::attach(screen, *terminal);
    con::Screen before = screen;
    draw_main_menu();
    show_marked(before);
    unsigned char bar = 0;
    for (char command; read(commands, &command, 1) == 1;) {
        before = screen;
        if (command == kMove) {
            flip(bar);
            bar ^= 1;
            flip(bar);
        } else {
            change_every_cell();
        }
        show_marked(before);
    }
    terminal.reset();
    _exit(0);
}

// The pseudo-terminal becomes the process's controlling terminal and its
// standard input, output and error.
[[noreturn]] void drawing_process(int slave, int commands) {
    setsid();
    if (ioctl(slave, TIOCSCTTY, 0) != 0) _exit(4);
    for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
    if (slave > 2) close(slave);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    draw(commands);
}

// ---- The bench's side: commands in, output counted. ----

struct Shown {
    long bytes = 0;
    long cells = 0;
};

class PseudoTerminal {
public:
    PseudoTerminal() {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = con::kCols;
        int slave = -1;
        int pipe_fds[2];
        if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
        if (pipe(pipe_fds) != 0) {
            close(slave);
            return;
        }
        // The child inherits stdio's buffers: nothing of ours may be in them.
        std::fflush(nullptr);
        child_ = fork();
        if (child_ == 0) {
            close(master_);
            close(pipe_fds[1]);
            drawing_process(slave, pipe_fds[0]);
        }
        close(slave);
        close(pipe_fds[0]);
        commands_ = pipe_fds[1];
    }

    // Closing the commands ends the drawing process; its last output is
    // drained so that it never blocks on a full terminal.
    ~PseudoTerminal() {
        if (commands_ >= 0) close(commands_);
        if (child_ > 0) {
            while (read_some()) {
            }
            if (waitpid(child_, nullptr, WNOHANG) == 0) kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The output of the next show, up to its mark.
    bool next(Shown& shown) {
        if (child_ <= 0) return false;
        for (;;) {
            const std::size_t at = output_.find(kMark);
            const std::size_t end = at == std::string::npos ? at : output_.find(kMarkEnd, at);
            if (end != std::string::npos) {
                shown.bytes = static_cast<long>(at);
                shown.cells = std::atol(output_.c_str() + at + sizeof kMark - 1);
                output_.erase(0, end + sizeof kMarkEnd - 1);
                return true;
            }
            if (!read_some()) return false;
        }
    }

    bool command(char c, Shown& shown) { return write(commands_, &c, 1) == 1 && next(shown); }

    // What came after the last show, as plain text for the bench's own
    // terminal: the reason, when the backend did not start.
    std::string unmarked() const {
        std::string text = output_;
        for (char& c : text)
            if (c < ' ' || c > '~') c = '?';
        return text;
    }

private:
    // False when the drawing process has closed the terminal or is silent too long.
    bool read_some() {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, kTimeoutMs) <= 0) return false;
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return n < 0 && errno == EINTR;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    int commands_ = -1;
    pid_t child_ = -1;
    std::string output_;
};

void BM_BarMove(benchmark::State& state) {
    PseudoTerminal terminal;
    Shown shown;
    if (!terminal.next(shown)) {
        const std::string why = "the terminal backend did not draw: " + terminal.unmarked();
        state.SkipWithError(why.c_str());
        return;
    }
    double bytes = 0;
    double cells = 0;
    for (auto _ : state) {
        if (!terminal.command(kMove, shown)) {
            state.SkipWithError("no output for a move of the bar");
            return;
        }
        bytes += static_cast<double>(shown.bytes);
        cells += static_cast<double>(shown.cells);
    }
    Shown repaint;
    if (!terminal.command(kRepaint, repaint)) {
        state.SkipWithError("no output for a change of every cell");
        return;
    }
    state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
    state.counters["cells"] = benchmark::Counter(cells, benchmark::Counter::kAvgIterations);
    state.counters["repaint_bytes"] = static_cast<double>(repaint.bytes);
    state.counters["repaint_cells"] = static_cast<double>(repaint.cells);
}

BENCHMARK(BM_BarMove)->Unit(benchmark::kMicrosecond);
const bool registered = bench::budget("BM_BarMove:bytes", "BM_BarMove:cells", 4.0);

}  // namespace

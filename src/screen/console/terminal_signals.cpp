/*
 * Gives the terminal back to the shell when a signal ends or stops the process, or when it exits.
 * The program prepares the byte strings beforehand with set_give_back and arm, and the handlers
 * only write them out, with the cursor style between head and tail. While g_armed is 0 nothing is
 * written. After a stop and continue, g_resumed tells the main program to take the terminal over
 * again, and g_awaited hands it any style the handler waited for.
 */
#include "screen/console/terminal_signals.hpp"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "screen/console/answer_scanner.hpp"

namespace con::terminal_signals {
namespace {

constexpr int kEnding[] = {SIGINT, SIGHUP, SIGTERM, SIGQUIT};

// Fixed storage: a handler may neither allocate nor follow a std::string.
struct Bytes {
    char text[512];
    volatile sig_atomic_t len = 0;
    void set(const std::string& s) {
        // Anything past 512 bytes is cut off, so the copy never overruns the array.
        const size_t n = std::min(s.size(), sizeof text);
        std::memcpy(text, s.data(), n);
        len = static_cast<sig_atomic_t>(n);
    }
};
Bytes g_head, g_tail;
std::array<Bytes, kCursorStyles> g_styles;
volatile sig_atomic_t g_style = kNoStyle;
volatile sig_atomic_t g_awaited = kNoStyle;
termios g_shell_modes;
volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_resumed = 0;

void write_out(const Bytes& b) {
    const char* p = b.text;
    size_t left = static_cast<size_t>(b.len);
    while (left > 0) {
        const ssize_t n = write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

long elapsed_ms(const timespec& since) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond part may be negative: from 1.9 s to 2.1 s gives 1000 - 800 = 200 ms.
    return (now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000;
}

// The terminal's answer to the cursor-style request, read from standard
// input for at most kAnswerWaitMs; 0, its default, when none comes.
int wait_for_style() {
    AnswerScanner scanner;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (!scanner.answered()) {
        // The time left is worked out afresh on each pass, so interrupted polls and partial
        // answers do not extend the total wait.
        const long left = kAnswerWaitMs - elapsed_ms(start);
        if (left <= 0) break;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        unsigned char bytes[64];
        const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) scanner.feed(bytes[i]);
    }
    return scanner.style() >= 0 ? scanner.style() : 0;
}

void give_back() {
    if (!g_armed) return;
    const int errno_saved = errno;
    write_out(g_head);
    if (g_style == kAwaitStyle) {
        // Storing the result replaces kAwaitStyle, so a later call, such as after a second stop,
        // does not wait again unless the program sets that value anew.
        g_style = wait_for_style();
        g_awaited = g_style;
    }
    if (g_style >= 0 && g_style < kAwaitStyle) write_out(g_styles[static_cast<size_t>(g_style)]);
    write_out(g_tail);
    // The modes change last, since wait_for_style needs the program's modes, in which bytes can be
    // read before a line is complete.
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g_shell_modes);
    errno = errno_saved;
}

void set_handler(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocked key read returns, so the reader can repaint.
    action.sa_flags = 0;
    sigaction(sig, &action, nullptr);
}

// Delivers sig with its default action (ending or stopping the process).
void default_action(int sig) {
    set_handler(sig, SIG_DFL);
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, sig);
    // The signal is blocked while its own handler runs; without this, raise would only leave it
    // pending until the handler returned.
    sigprocmask(SIG_UNBLOCK, &mask, nullptr);
    raise(sig);
}

void on_ending_signal(int sig) {
    give_back();
    default_action(sig);
}

void on_stop(int sig) {
    const int errno_saved = errno;
    const bool was_armed = g_armed;
    give_back();
    default_action(sig);
    // Continued.
    set_handler(sig, on_stop);
    // Set only if the terminal was given back, so that the program does not take over one it had
    // not armed.
    if (was_armed) g_resumed = 1;
    errno = errno_saved;
}

void at_exit() {
    give_back();
}

}  // namespace

void install() {
    for (int sig : kEnding) set_handler(sig, on_ending_signal);
    set_handler(SIGTSTP, on_stop);
    static bool exit_hooked = false;
    // Registered once, however often install is called; after disarm the hook finds g_armed at 0
    // and writes nothing.
    if (!exit_hooked) std::atexit(at_exit);
    exit_hooked = true;
}

void arm(const StyleSequences& styles, const termios& shell_modes) {
    g_armed = 0;
    for (size_t i = 0; i < styles.size(); ++i) g_styles[i].set(styles[i]);
    g_shell_modes = shell_modes;
    g_awaited = kNoStyle;
    g_armed = 1;
}

void set_give_back(const std::string& head, int style, const std::string& tail) {
    // The earlier state is put back at the end, so a call made before arm leaves the handlers
    // disarmed.
    const sig_atomic_t armed = g_armed;
    g_armed = 0;  // a handler never sees half a sequence
    g_head.set(head);
    g_tail.set(tail);
    g_style = style;
    g_armed = armed;
}

void disarm() {
    g_armed = 0;
}

int awaited_style() {
    return g_awaited;
}

bool resume_pending() {
    return g_resumed != 0;
}

bool take_resumed() {
    if (!g_resumed) return false;
    g_resumed = 0;
    return true;
}

}  // namespace con::terminal_signals

#include "screen/console/terminal_signals.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace con::terminal_signals {
namespace {

constexpr int kEnding[] = {SIGINT, SIGHUP, SIGTERM, SIGQUIT};

// Fixed storage: a handler may neither allocate nor follow a std::string.
char g_give_back[512];
volatile sig_atomic_t g_give_back_len = 0;
termios g_shell_modes;
volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_resumed = 0;

void give_back() {
    if (!g_armed) return;
    const char* p = g_give_back;
    size_t left = static_cast<size_t>(g_give_back_len);
    while (left > 0) {
        const ssize_t n = write(STDOUT_FILENO, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g_shell_modes);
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
    if (!exit_hooked) std::atexit(at_exit);
    exit_hooked = true;
}

void set_give_back(const std::string& give_back) {
    const sig_atomic_t armed = g_armed;
    g_armed = 0;  // a handler never sees half a sequence
    const size_t n = std::min(give_back.size(), sizeof g_give_back);
    std::memcpy(g_give_back, give_back.data(), n);
    g_give_back_len = static_cast<sig_atomic_t>(n);
    g_armed = armed;
}

void arm(const std::string& give_back, const termios& shell_modes) {
    g_armed = 0;
    set_give_back(give_back);
    g_shell_modes = shell_modes;
    g_armed = 1;
}

void disarm() {
    g_armed = 0;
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

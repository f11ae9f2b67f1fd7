/*
 * Removes a build's temporary files and its lock when a signal ends the process. A signal handler
 * takes no arguments of its own, so CleanupOnSignal leaves the folder and file names in one
 * global, which the handler reads. That allows one CleanupOnSignal at a time. HoldSignals works
 * apart from it, through the process's signal mask.
 */
#include "build_signals.hpp"

#include <unistd.h>

#include <cstdio>

#include "data/folder.hpp"

namespace rectool {
namespace {

// What the signal handler removes: the temporary files of the build running,
// and its build lock.
// Fixed arrays, since the handler may only make async-signal-safe calls.
struct Pending {
    int dirfd = -1;
    // An empty name marks a slot with nothing to remove.
    char names[2][64] = {};
};
Pending g_pending;

// Ends with _exit, since exit would run handlers and flush streams, which is not
// async-signal-safe. SIGINT, 2, gives status 130.
extern "C" void remove_temporaries_and_exit(int sig) {
    for (const char* name : g_pending.names)
        if (name[0]) ::unlinkat(g_pending.dirfd, name, 0);
    ::unlinkat(g_pending.dirfd, rec::kBuildLockName, 0);
    ::_exit(128 + sig);
}

}  // namespace

SignalHandlers::SignalHandlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int s : kCleanupSignals) sigaddset(&action.sa_mask, s);
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
        ::sigaction(kCleanupSignals[i], &action, &previous_[i]);
}

SignalHandlers::~SignalHandlers() {
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
        ::sigaction(kCleanupSignals[i], &previous_[i], nullptr);
}

CleanupOnSignal::CleanupOnSignal(int dirfd) {
    // Filled before the handler is installed, which may run at once.
    g_pending = {};
    g_pending.dirfd = dirfd;
    handlers_.emplace(remove_temporaries_and_exit);
}

CleanupOnSignal::~CleanupOnSignal() {
    // The old handlers return first, so ours never sees the cleared folder.
    handlers_.reset();
    g_pending = {};
}

void CleanupOnSignal::watch(std::size_t slot, const std::string& name) {
    std::snprintf(g_pending.names[slot], sizeof g_pending.names[slot], "%s", name.c_str());
}

void CleanupOnSignal::forget() {
    for (char* name : g_pending.names) name[0] = '\0';
}

HoldSignals::HoldSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kCleanupSignals) sigaddset(&set, s);
    ::sigprocmask(SIG_BLOCK, &set, &previous_);
}

// A signal that came meanwhile is delivered here; signals blocked before stay blocked.
HoldSignals::~HoldSignals() {
    ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace rectool

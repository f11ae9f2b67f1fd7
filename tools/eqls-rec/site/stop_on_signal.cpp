#include "site/stop_on_signal.hpp"

#include <csignal>

namespace rectool::site {
namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void note_signal(int sig) {
    if (!g_signal) g_signal = sig;
}

// The handler, with no signal noted yet: a run in the same process after a
// stopped one starts afresh.
auto fresh_handler() {
    g_signal = 0;
    return note_signal;
}

}  // namespace

StopOnSignal::StopOnSignal() : handlers_(fresh_handler()) {}

int StopOnSignal::stopped() {
    return g_signal;
}

}  // namespace rectool::site

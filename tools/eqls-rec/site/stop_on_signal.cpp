#include "site/stop_on_signal.hpp"

namespace rectool::site {
namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void note_signal(int sig) {
    if (!g_signal) g_signal = sig;
}

}  // namespace

StopOnSignal::StopOnSignal() {
    g_signal = 0;
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
        ::sigaction(kCleanupSignals[i], &action, &previous_[i]);
}

StopOnSignal::~StopOnSignal() {
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
        ::sigaction(kCleanupSignals[i], &previous_[i], nullptr);
}

int StopOnSignal::stopped() {
    return g_signal;
}

}  // namespace rectool::site

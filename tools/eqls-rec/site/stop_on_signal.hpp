// The cleanup signals of build (INT, TERM, HUP) while a site is written: the
// handler only notes the signal, and the writing stops at the next file, so
// that the temporary folder is removed as on any failure and the process
// ends with 128 + the signal. A folder is too many files for a handler to
// remove; a run killed outright leaves it to the next run.
#pragma once

#include <csignal>
#include <iterator>

#include "build_signals.hpp"

namespace rectool::site {

class StopOnSignal {
public:
    StopOnSignal();
    ~StopOnSignal();
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;
    // The signal that came, or 0.
    static int stopped();

private:
    struct sigaction previous_[std::size(kCleanupSignals)];
};

}  // namespace rectool::site

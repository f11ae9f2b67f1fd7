// The cleanup signals of build (INT, TERM, HUP) while a site is written: the
// handler only notes the signal, and the writing stops at the next file, so
// that the temporary folder is removed as on any failure and the process
// ends with 128 + the signal. A folder is too many files for a handler to
// remove; a run killed outright leaves it to the next run.
#pragma once

#include "build_signals.hpp"

namespace rectool::site {

class StopOnSignal {
public:
    StopOnSignal();
    // The signal that came, or 0.
    static int stopped();

private:
    SignalHandlers handlers_;
};

}  // namespace rectool::site

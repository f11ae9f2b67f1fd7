// The terminal's mouse modes as the program sets them, and the bytes that
// give them back on every exit and suspend. Mouse reports (SGR, 1006, with
// the older 1000 as the fallback of terminals without it) are asked for only
// while a wait takes them. The wheel-to-arrows translation of the alternate
// screen (1007), which would turn one notch into three arrow keys, is asked
// its state once (DECRQM) and, where the terminal says it is set, switched
// off for as long as the program holds the screen; a terminal that does not
// answer keeps it as it is.
#pragma once

#include <string>

namespace con {

class MouseModes {
public:
    // reports: whether mouse reports may be asked for at all.
    explicit MouseModes(bool reports) : reports_allowed_(reports) {}

    // What goes out with the first update: the question about the
    // translation; empty after the first call.
    std::string ask();
    // The terminal reported a mode's state (as DECRPM numbers it): what to send.
    std::string reported(int mode, int state);
    // The wait that comes takes mouse reports (on) or not: what to send.
    std::string want_reports(bool on);
    // What an exit or a suspend sends to give the modes back.
    std::string give_back() const;
    // Back from a suspend: what sets the program's modes again.
    std::string resume() const;

private:
    bool reports_allowed_;
    bool asked_ = false;
    bool answered_ = false;
    bool reports_on_ = false;
    bool translation_off_ = false;  // we switched the translation off
};

}  // namespace con

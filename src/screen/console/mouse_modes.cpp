/*
 * Tracks which mouse modes have been changed and returns the escape bytes for each change; sending
 * them is left to the caller. The flags set along the way decide what give_back undoes and resume
 * sets again, and neither alters them, so a suspend can be repeated.
 */
#include "screen/console/mouse_modes.hpp"

namespace con {
namespace {

constexpr int kAlternateScroll = 1007;
constexpr int kStateSet = 1;  // DECRPM: set, and may be reset
constexpr char kAskTranslation[] = "\x1b[?1007$p";
constexpr char kTranslationOff[] = "\x1b[?1007l";
constexpr char kTranslationOn[] = "\x1b[?1007h";
constexpr char kReportsOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kReportsOff[] = "\x1b[?1006l\x1b[?1000l";

}  // namespace

std::string MouseModes::ask() {
    if (asked_) return "";
    asked_ = true;
    return kAskTranslation;
}

// Only the first answer counts: what the terminal had before we changed it.
std::string MouseModes::reported(int mode, int state) {
    if (mode != kAlternateScroll || !asked_ || answered_) return "";
    answered_ = true;
    // For any other state translation_off_ stays false, so give_back does not switch on a mode
    // that was not reported as set.
    if (state != kStateSet) return "";
    translation_off_ = true;
    return kTranslationOff;
}

std::string MouseModes::want_reports(bool on) {
    // Where reports are not allowed, on turns false here and matches reports_on_, so nothing is
    // sent.
    on = on && reports_allowed_;
    if (on == reports_on_) return "";
    reports_on_ = on;
    return on ? kReportsOn : kReportsOff;
}

std::string MouseModes::give_back() const {
    std::string out = reports_on_ ? kReportsOff : "";
    if (translation_off_) out += kTranslationOn;
    return out;
}

std::string MouseModes::resume() const {
    std::string out = reports_on_ ? kReportsOn : "";
    if (translation_off_) out += kTranslationOff;
    return out;
}

}  // namespace con

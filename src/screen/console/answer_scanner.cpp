#include "screen/console/answer_scanner.hpp"

#include "screen/console/keys.hpp"

namespace con {
namespace {

constexpr unsigned char kEsc = 0x1b;
// A number in an answer is capped: no answer we read means more.
constexpr int kParamCap = 99999;

bool is_digit(unsigned char b) {
    return b >= '0' && b <= '9';
}

// The button byte of a mouse report: its low bits, and the flags for a
// wheel and for motion; the keyboard's modifiers (4, 8, 16) are left aside.
constexpr int kButtonBits = 3;
constexpr int kMotion = 32;
constexpr int kWheel = 64;
constexpr int kModifiers = 4 | 8 | 16;
// The X10 form's offset of every byte after ESC [ M.
constexpr int kX10Offset = 32;

}  // namespace

void AnswerScanner::hold(unsigned char byte) {
    if (held_ < kMaxHeld)
        held_bytes_[held_++] = byte;
    else
        overflow_ = true;
}

void AnswerScanner::reset() {
    held_ = 0;
    overflow_ = false;
    param_count_ = 0;
    intermediate_ = false;
    state_ = State::Ground;
}

// An answer that outgrew what is held can be nothing typed: it is dropped.
void AnswerScanner::release(Keys& keys) {
    if (!overflow_)
        for (int i = 0; i < held_; ++i) keys.bytes[keys.count++] = held_bytes_[i];
    reset();
}

// A whole string, ESC P ... ESC \: the style report is "1$r" (or "0$r", as
// DEC's own terminals number a valid request) and "Ps q"; any other string
// is an answer to something else and dropped.
void AnswerScanner::end_string() {
    const unsigned char* p = held_bytes_ + 2;  // after ESC P
    const int n = overflow_ ? 0 : held_ - 4;   // before ESC backslash
    if (n >= 5 && (p[0] == '0' || p[0] == '1') && p[1] == '$' && p[2] == 'r' && p[n - 2] == ' ' &&
        p[n - 1] == 'q') {
        int style = 0, digits = 0;
        for (int i = 3; i < n - 2 && is_digit(p[i]); ++i, ++digits)
            style = style * 10 + (p[i] - '0');
        if (digits == n - 5 && digits > 0 && style <= 6) {
            style_ = style;
            answered_ = true;
        }
    }
    reset();
}

// A digit or ';' of an answer's parameters; false for any other byte.
bool AnswerScanner::take_param(unsigned char byte) {
    if (byte == ';') {
        if (param_count_ == 0) param_count_ = 1;  // an empty first parameter
        if (param_count_ < kMaxParams) params_[param_count_++] = 0;
        return true;
    }
    if (!is_digit(byte)) return false;
    if (param_count_ == 0) params_[param_count_++] = 0;
    int& p = params_[param_count_ - 1];
    p = p * 10 + (byte - '0');
    if (p > kParamCap) p = kParamCap;
    return true;
}

// ESC [ ? ... c is the device attributes, whatever they list; ESC [ ? mode ;
// state $ y a mode's state.
void AnswerScanner::end_private(unsigned char final_byte) {
    if (final_byte == 'c') answered_ = true;
    if (final_byte == 'y' && param_count_ == 2) mode_report_ = ModeReport{params_[0], params_[1]};
    reset();
}

// A left press on a cell and a wheel notch are events; a release, motion,
// and the other buttons are swallowed.
void AnswerScanner::end_mouse(int buttons, int col, int row, bool press, Keys& keys) {
    reset();
    if (!press || (buttons & kMotion) || col < 1 || row < 1) return;
    const int button = buttons & ~kModifiers;
    if (button == kWheel) keys.mouse = key::mouse::kWheelUp;
    if (button == kWheel + 1) keys.mouse = key::mouse::kWheelDown;
    if (button == 0) keys.mouse = key::mouse::press(col, row);
}

void AnswerScanner::take(unsigned char byte, Keys& keys) {
    switch (state_) {
        case State::Ground:
            if (byte == kEsc) {
                hold(byte);
                state_ = State::Escape;
            } else {
                keys.bytes[keys.count++] = byte;
            }
            return;
        case State::Escape:
            if (byte == 'P' || byte == '[') {
                hold(byte);
                state_ = byte == 'P' ? State::String : State::Csi;
                return;
            }
            break;
        case State::String:
            hold(byte);
            if (byte == kEsc) state_ = State::StringEscape;
            return;
        case State::StringEscape:
            if (byte == '\\') {
                hold(byte);
                end_string();
                return;
            }
            hold(byte);
            if (byte != kEsc) state_ = State::String;
            return;
        case State::Csi:
            if (byte == '?' || byte == '<' || byte == 'M') {
                hold(byte);
                state_ = byte == '?' ? State::Private : byte == '<' ? State::Sgr : State::X10;
                return;
            }
            break;
        case State::Private:
            if (!intermediate_ && take_param(byte)) {
                hold(byte);
                return;
            }
            if (byte == '$' && !intermediate_) {
                hold(byte);
                intermediate_ = true;
                return;
            }
            if (byte == (intermediate_ ? 'y' : 'c')) {
                end_private(byte);
                return;
            }
            break;
        case State::Sgr:
            if (take_param(byte)) {
                hold(byte);
                return;
            }
            if ((byte == 'M' || byte == 'm') && param_count_ == 3) {
                end_mouse(params_[0], params_[1], params_[2], byte == 'M', keys);
                return;
            }
            break;
        case State::X10:
            hold(byte);
            if (held_ == 6) {
                const unsigned char* b = held_bytes_ + 3;
                const int buttons = b[0] - kX10Offset;
                end_mouse(buttons, b[1] - kX10Offset, b[2] - kX10Offset,
                          (buttons & kButtonBits) != kButtonBits || (buttons & kWheel), keys);
            }
            return;
    }
    // Not an answer after all: what was held was typed, and this byte is
    // read afresh. Past what is held it was no key: it goes with the rest,
    // unless it starts something new.
    const bool dropped = overflow_;
    release(keys);
    if (!dropped || byte == kEsc) take(byte, keys);
}

AnswerScanner::Keys AnswerScanner::feed(unsigned char byte) {
    Keys keys;
    take(byte, keys);
    return keys;
}

AnswerScanner::Keys AnswerScanner::flush() {
    Keys keys;
    if (!sure()) release(keys);
    return keys;
}

bool AnswerScanner::sure() const {
    if (state_ == State::Private || state_ == State::Sgr) return true;
    const bool string = state_ == State::String || state_ == State::StringEscape;
    return string && (overflow_ || (held_ >= 4 && held_bytes_[3] == '$'));
}

}  // namespace con

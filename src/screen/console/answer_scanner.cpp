/*
 * Sorts input bytes into typed keys and the terminal's answers. feed runs each byte through take,
 * a state machine that holds back whatever could begin an answer; a finished answer is discarded
 * once its result is noted, and a sequence that breaks off is released as keys in order. Without a
 * flush when input pauses, a lone ESC would stay held until the next byte.
 */
#include "screen/console/answer_scanner.hpp"

namespace con {
namespace {

constexpr unsigned char kEsc = 0x1b;

bool is_digit(unsigned char b) {
    return b >= '0' && b <= '9';
}

}  // namespace

void AnswerScanner::hold(unsigned char byte) {
    if (held_ < kMaxHeld)
        held_bytes_[held_++] = byte;
    else
        overflow_ = true;
}

void AnswerScanner::release(Keys& keys) {
    // An overflowed string has lost its tail, so it is dropped rather than handed over cut short.
    if (!overflow_)
        for (int i = 0; i < held_; ++i) keys.bytes[keys.count++] = held_bytes_[i];
    held_ = 0;
    overflow_ = false;
    state_ = State::Ground;
}

// A whole string, ESC P ... ESC \: the style report is "1$r" (or "0$r", as
// DEC's own terminals number a valid request) and "Ps q"; any other string
// is an answer to something else and dropped.
void AnswerScanner::end_string() {
    const unsigned char* p = held_bytes_ + 2;  // after ESC P
    const int n = overflow_ ? 0 : held_ - 4;   // before ESC backslash
    // For ESC P 1 $ r 2 space q ESC backslash, 10 bytes are held and n is 6; one digit is found,
    // matching n - 5, so the style is 2. Testing n first keeps p[n - 2] inside the string.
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
    held_ = 0;
    overflow_ = false;
    state_ = State::Ground;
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
            // An arrow key's ESC [ A breaks off here, and its three bytes come out together as
            // keys.
            if (byte == '?') {
                hold(byte);
                state_ = State::Attributes;
                return;
            }
            break;
        case State::Attributes:
            if (is_digit(byte) || byte == ';') {
                hold(byte);
                return;
            }
            // style_ is left alone, so it is still -1 if no style report came first.
            if (byte == 'c') {
                held_ = 0;
                state_ = State::Ground;
                answered_ = true;
                return;
            }
            break;
    }
    // Not an answer after all: what was held was typed, and this byte is
    // read afresh.
    release(keys);
    // The state is Ground by now, so this recurses only once; after ESC ESC the first is released
    // and the second held.
    take(byte, keys);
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
    if (state_ == State::Attributes) return true;
    const bool string = state_ == State::String || state_ == State::StringEscape;
    // ESC P can be typed with Alt, so a string is sure only from its fourth byte, or once it is
    // too long to give back.
    return string && (overflow_ || (held_ >= 4 && held_bytes_[3] == '$'));
}

}  // namespace con

// What the terminal library reports for a key, as the system's key codes.
#pragma once

#include <span>
#include <vector>

#include "text/utf8.hpp"

namespace con {

// The terminal library's codes for the function keys the system reads. They
// are fixed numbers of its interface; the terminal backend checks them
// against the library's own definitions when it is compiled.
namespace curses_key {
constexpr int Down = 0402;
constexpr int Up = 0403;
constexpr int Left = 0404;
constexpr int Right = 0405;
constexpr int Home = 0406;
constexpr int Backspace = 0407;
constexpr int F0 = 0410;  // F1 is F0 + 1
constexpr int Delete = 0512;
constexpr int Insert = 0513;
constexpr int PageDown = 0522;
constexpr int PageUp = 0523;
constexpr int Enter = 0527;
// The keypad's corners, which some terminals report in place of the keys above.
constexpr int A1 = 0534;
constexpr int A3 = 0535;
constexpr int C1 = 0537;
constexpr int C3 = 0540;
constexpr int End = 0550;
}  // namespace curses_key

// What common terminals send for those keys (xterm and its kin in both
// cursor-key modes, VT220-style editing keys, rxvt). A terminal description
// often names only one form, and a terminal inside a multiplexer sends
// another (Home as ESC [ 1 ~ under TERM=xterm-256color), so the backend
// teaches the library every form its description leaves unbound.
struct KeySequence {
    const char* bytes;
    int code;  // one of curses_key
};
std::span<const KeySequence> common_key_sequences();

// The key code for a function key, or 0 for one the system does not use.
int key_from_function(int code);
// The key code for a typed character, or 0 for one that has no key code:
// a NUL, a character that code page 437 cannot show, or one whose code page
// 437 byte is a control code (the glyphs of 1-31 and 127 type nothing).
int key_from_char(char32_t c);

// Turns what the terminal library reads, one code at a time, into key codes:
// a byte 0-255, or a function key's code (above 255). In a UTF-8 locale the
// bytes of one character make one key; elsewhere a byte above 127 is no key.
// A byte that starts no character, or a character cut short by a byte that
// cannot continue it, is dropped by itself: the code after it is read as if
// it had never come, so a stray byte never holds back the keys after it.
class KeyDecoder {
public:
    explicit KeyDecoder(bool utf8) : utf8_(utf8) {}
    // The key code the input completes, or 0 while a character is incomplete
    // or for input that is no key.
    int feed(int code);

private:
    int start(unsigned char byte);

    bool utf8_;
    char32_t partial_ = 0;                               // the character read so far
    int missing_ = 0;                                    // continuation bytes it still needs
    unsigned char low_ = text::utf8::kContinuation.low;  // the range of the next one
    unsigned char high_ = text::utf8::kContinuation.high;
};

// The key codes a run of input gives, keys that are none left out.
std::vector<int> decode_keys(std::span<const int> codes, bool utf8);

}  // namespace con

/*
 * Turns terminal input into the system's key codes in two ways: function keys go through a table,
 * characters through code page 437. KeyDecoder::feed takes one code at a time and picks the way,
 * gathering the bytes of a UTF-8 character in partial_ until missing_ reaches 0. Throughout, 0
 * means that there is no key to deliver, and decode_keys relies on this to filter a whole run of
 * input.
 */
#include "screen/console/key_map.hpp"

#include <array>
#include <utility>

#include "screen/console/keys.hpp"
#include "text/cp437.hpp"

namespace con {
namespace {

// Keypad corners give the same key as their named counterparts. Enter and Backspace become plain
// character codes, not extended ones, so they match what key_from_char gives. F1 to F10 are
// computed in key_from_function instead.
constexpr std::array<std::pair<int, int>, 16> kFunctionKeys{{
    {curses_key::Home, key::extended(key::scan::Home)},
    {curses_key::A1, key::extended(key::scan::Home)},
    {curses_key::Up, key::extended(key::scan::Up)},
    {curses_key::PageUp, key::extended(key::scan::PageUp)},
    {curses_key::A3, key::extended(key::scan::PageUp)},
    {curses_key::Left, key::extended(key::scan::Left)},
    {curses_key::Right, key::extended(key::scan::Right)},
    {curses_key::End, key::extended(key::scan::End)},
    {curses_key::C1, key::extended(key::scan::End)},
    {curses_key::Down, key::extended(key::scan::Down)},
    {curses_key::PageDown, key::extended(key::scan::PageDown)},
    {curses_key::C3, key::extended(key::scan::PageDown)},
    {curses_key::Insert, key::extended(key::scan::Insert)},
    {curses_key::Delete, key::extended(key::scan::Delete)},
    {curses_key::Enter, key::Enter},
    {curses_key::Backspace, key::Backspace},
}};

// Several forms may share one code. A hex escape in a string takes in every hex digit after it, so
// \x1b ends properly here only because [ or O follows.
constexpr KeySequence kSequences[] = {
    {"\x1b[A", curses_key::Up},        {"\x1bOA", curses_key::Up},
    {"\x1b[B", curses_key::Down},      {"\x1bOB", curses_key::Down},
    {"\x1b[C", curses_key::Right},     {"\x1bOC", curses_key::Right},
    {"\x1b[D", curses_key::Left},      {"\x1bOD", curses_key::Left},
    {"\x1b[H", curses_key::Home},      {"\x1bOH", curses_key::Home},
    {"\x1b[1~", curses_key::Home},     {"\x1b[7~", curses_key::Home},
    {"\x1b[F", curses_key::End},       {"\x1bOF", curses_key::End},
    {"\x1b[4~", curses_key::End},      {"\x1b[8~", curses_key::End},
    {"\x1b[2~", curses_key::Insert},   {"\x1b[3~", curses_key::Delete},
    {"\x1b[5~", curses_key::PageUp},   {"\x1b[6~", curses_key::PageDown},
    {"\x1bOM", curses_key::Enter},     {"\x1bOP", curses_key::F0 + 1},
    {"\x1b[11~", curses_key::F0 + 1},  {"\x1bOQ", curses_key::F0 + 2},
    {"\x1b[12~", curses_key::F0 + 2},  {"\x1bOR", curses_key::F0 + 3},
    {"\x1b[13~", curses_key::F0 + 3},  {"\x1bOS", curses_key::F0 + 4},
    {"\x1b[14~", curses_key::F0 + 4},  {"\x1b[15~", curses_key::F0 + 5},
    {"\x1b[17~", curses_key::F0 + 6},  {"\x1b[18~", curses_key::F0 + 7},
    {"\x1b[19~", curses_key::F0 + 8},  {"\x1b[20~", curses_key::F0 + 9},
    {"\x1b[21~", curses_key::F0 + 10},
};

}  // namespace

// The span points at a constant array with static lifetime, so callers may keep it.
std::span<const KeySequence> common_key_sequences() {
    return kSequences;
}

int key_from_function(int code) {
    // F1 gives 59 + 1 - 1 = 59 and F10 gives 68, which needs the scan codes to run without a gap.
    // F0 itself is left out and ends as 0.
    if (code > curses_key::F0 && code <= curses_key::F0 + 10)
        return key::extended(key::scan::F1 + code - curses_key::F0 - 1);
    for (const auto& [curses, ours] : kFunctionKeys)
        if (curses == code) return ours;
    return 0;
}

int key_from_char(char32_t c) {
    switch (c) {
        case U'\r':
        case U'\n':
            return key::Enter;
        // Terminals differ in which of these two the Backspace key sends.
        case 8:
        case 127:
            return key::Backspace;
        default:
            break;
    }
    // Other control codes pass through as they are, such as 9 for Tab and 27 for Escape; a NUL
    // comes out as 0, no key.
    if (c < 128) return static_cast<int>(c);
    const int byte = text::cp437_from_unicode(c);
    return byte >= 128 ? byte : 0;
}

int KeyDecoder::feed(int code) {
    if (code > 0xFF) {
        // A function key in the middle of a character abandons that character, so later bytes are
        // not joined to it.
        missing_ = 0;
        return key_from_function(code);
    }
    const auto byte = static_cast<unsigned char>(code);
    // In UTF-8 the bytes E2 94 80 give 0, 0 and then 196: the lead byte sets missing_ to 2, the
    // next two bring it down to 0, and U+2500 is C4 in code page 437.
    if (missing_ == 0) return start(byte);
    if (byte < low_ || byte > high_) {
        missing_ = 0;  // cut short: the partial character goes, this byte counts anew
        return start(byte);
    }
    partial_ = text::utf8::add_continuation(partial_, byte);
    // Only the second byte can have a narrower range, set by the lead byte; the bytes after it
    // take the full continuation range.
    low_ = text::utf8::kContinuation.low;
    high_ = text::utf8::kContinuation.high;
    return --missing_ == 0 ? key_from_char(partial_) : 0;
}

// Called only while missing_ is 0, so each early return leaves the decoder ready for a new
// character.
int KeyDecoder::start(unsigned char byte) {
    if (byte < 0x80) return key_from_char(byte);
    const int length = text::utf8::sequence_length(byte);
    if (!utf8_ || length == 0) return 0;
    missing_ = length - 1;
    partial_ = text::utf8::lead_bits(byte);
    const text::utf8::Range next = text::utf8::second_byte_range(byte);
    low_ = next.low;
    high_ = next.high;
    return 0;
}

std::vector<int> decode_keys(std::span<const int> codes, bool utf8) {
    KeyDecoder decoder(utf8);
    std::vector<int> keys;
    // A character still incomplete when the input ends gives no key and goes with the decoder.
    for (int code : codes)
        if (const int k = decoder.feed(code)) keys.push_back(k);
    return keys;
}

}  // namespace con

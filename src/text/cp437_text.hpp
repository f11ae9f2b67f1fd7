// Text between UTF-8 (what people edit) and code page 437 (what the record
// files hold).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// A character that could not be converted, and where it starts in the input.
struct TextFault {
    std::size_t at = 0;
    std::string reason;
};

// A character as a message names it: the character and its code point, the
// character itself only where no terminal takes it for a control (C1
// controls, bidirectional marks): "€ (U+20AC)", "U+0085".
std::string describe_character(char32_t cp);

// UTF-8 as code page 437 bytes. False, with the first fault, for invalid
// UTF-8, a NUL (it would end the field) or a character code page 437 lacks.
// With `replaced`, a letter that the code page lacks and that has a
// replacement (latin_letters.hpp) is written as that instead, and added to
// replaced unless it is there already. Never more bytes than the UTF-8 has.
bool utf8_to_cp437(std::string_view utf8, std::string& out, TextFault& fault,
                   std::u32string* replaced = nullptr);

// Whether a code page 437 byte is a control code (below 32, or 127): the
// console acts on 7, 8, 10 and 13 instead of drawing them, so no record value
// may hold one.
constexpr bool is_control(unsigned char byte) {
    return byte < 32 || byte == 127;
}

// Whether any of the code page 437 bytes is a control code.
inline bool has_control(std::string_view bytes) {
    bool any = false;
    for (char c : bytes)
        any |= is_control(static_cast<unsigned char>(c));  // no early exit: vectorizes
    return any;
}

// The first character of valid UTF-8 whose code page 437 byte is a control
// code: a control character, or a glyph that stands for one (U+263A for 1).
// False when there is none; otherwise its place and a description in fault.
bool find_control(std::string_view utf8, TextFault& fault);

// Code page 437 bytes as UTF-8 that is safe on a terminal: every byte becomes
// its glyph, control bytes 1-31 and 127 included (1 is U+263A, 13 is U+266A,
// 127 is U+2302), so a file that holds them (which check reports and build
// refuses) still shows what it holds. With keep_newline, byte 10 stays a line
// feed.
std::string cp437_to_utf8(std::string_view bytes, bool keep_newline);
// The same appended to out, for a text built of many pieces.
void append_cp437_as_utf8(std::string& out, std::string_view bytes, bool keep_newline);

// The UTF-8 of one byte's glyph as cp437_to_utf8 writes it (a line feed as
// its glyph): from a table, for writers that convert a whole file.
struct Utf8Glyph {
    char bytes[3];
    std::uint8_t size;
};
const Utf8Glyph& cp437_utf8_glyph(unsigned char byte);

// The text with a-z upper-cased and nothing else changed: two texts are equal
// under the system's comparison exactly when their folded forms are.
std::string fold_case(std::string_view text);

}  // namespace text

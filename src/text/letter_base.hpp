// Letters as people search for them: without case and without accents. A
// text is compared as the base forms of its characters (García, GARCIA and
// garcía are all GARCIA), both the code page 437 bytes of a record and the
// UTF-8 that a person types, which may hold letters the code page lacks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/cp437_text.hpp"

namespace text {

// The bytes one character compares as. A letter is its base letter in
// capitals (é and É as E), or two of them where it has none (Æ as AE, ß as
// SS, Þ as TH); a Greek letter of the code page is its own byte, its two
// cases one (σ as Σ); every other character is its code page 437 byte. A
// combining accent is nothing (size 0).
struct BaseForm {
    char bytes[2] = {};
    std::uint8_t size = 0;
};

// The base forms of the 256 code page 437 bytes, by byte: a record's text is
// compared as its bytes' forms one after the other.
const std::array<BaseForm, 256>& cp437_bases();

// The base form of a character: the form of its code page 437 byte where the
// code page holds it; otherwise that of its base letter (Á as A, ł as L, ø as
// O), its two letters (Œ as OE), the Greek letter of the other case that the
// code page holds (Δ as δ), or nothing for a combining accent. False for a
// character that has none of them (€, an emoji, a Cyrillic letter).
bool code_point_base(char32_t cp, BaseForm& form);

// UTF-8 as the base forms of its characters. False, with the first fault,
// for invalid UTF-8, a NUL or a character code_point_base refuses.
bool utf8_to_base(std::string_view utf8, std::string& out, TextFault& fault);

}  // namespace text

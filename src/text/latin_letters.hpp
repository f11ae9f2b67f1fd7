// What is written in code page 437 for the letters of Latin-1 Supplement and
// Latin Extended-A (U+00C0 to U+017F) that it lacks.
#pragma once

#include <string_view>

namespace text {

// The letter's replacement as UTF-8: its base letter (ã as a, Ł as L), or
// where the code page holds the letter that readers of its language write
// for it, that one (ø as ö, ő as ö), or where it has no base letter, its
// usual two letters (Þ as Th, Œ as OE). Empty for every other character:
// those code page 437 holds, and those that are no letter (×).
std::string_view latin_replacement(char32_t cp);

}  // namespace text

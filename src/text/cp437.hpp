// Code page 437, the screen's character set, and Unicode.
#pragma once

namespace text {

// The Unicode character that shows byte: the classic glyphs for 1-31 and 127,
// a blank for 0.
char32_t cp437_glyph(unsigned char byte);
// The byte for a Unicode character: ASCII as itself, otherwise the byte whose
// glyph it is; -1 when code page 437 has no such character.
int cp437_from_unicode(char32_t cp);

}  // namespace text

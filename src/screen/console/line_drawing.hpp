// How a code page 437 byte shows on a terminal whose locale is not UTF-8: as
// ASCII, as a character of the terminal's line-drawing set, or as '?'.
#pragma once

namespace con {

struct NarrowGlyph {
    char ch;
    // ch names a character of the line-drawing set (the VT100 letters that
    // the terminal library's alternate character set maps).
    bool line_drawing;
};

// Frames and lines become the single-line set's pieces (a double line has no
// form there), shades a checkerboard, the full block the block; 0 is a blank
// and every other byte outside printable ASCII is '?', never a control code.
NarrowGlyph narrow_glyph(unsigned char byte);

}  // namespace con

// How a text attribute (background x 16 + foreground, bit 7 blink) looks on a
// terminal, for the colours and colour pairs that terminal offers.
#pragma once

#include <vector>

namespace con {

enum class ColourDepth {
    None,     // no colours: reverse video stands for a coloured background
    Eight,    // 8 colours: a bright foreground is the colour in bold
    Sixteen,  // 16 colours or more: foregrounds 0-15, backgrounds 0-7 as they are
    Fixed,    // 256 colours or more: as Sixteen, in palette entries that themes leave alone
};

// Which colours the user asked for.
enum class ColourChoice {
    Screen,    // the screen's own, where the terminal has them
    Terminal,  // the terminal's 16 (--colors=terminal)
    None,      // no colours (NO_COLOR)
};

// NO_COLOR, set and not empty, wins over --colors=terminal.
ColourChoice colour_choice(bool terminal_colours, const char* no_color);
ColourDepth colour_depth(int colours, int pairs, ColourChoice choice = ColourChoice::Screen);

// The terminal's colour number for a text-mode colour 0-15: text mode keeps
// blue in bit 0 and red in bit 2, the terminal the other way round.
int ansi_colour(int dos_colour);
// The colour number that shows a text-mode colour at this depth.
int terminal_colour(int dos_colour, ColourDepth depth);

struct Look {
    int pair = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

Look look_of(unsigned char attr, ColourDepth depth, int pairs);

struct PairColours {
    int pair;
    int fg;  // terminal colour numbers
    int bg;
};

// Every colour pair look_of uses, with its colours; pair 0 is left out, since
// the terminal library fixes it (as light grey on black).
std::vector<PairColours> colour_pairs(ColourDepth depth, int pairs);

}  // namespace con

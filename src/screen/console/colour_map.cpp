#include "screen/console/colour_map.hpp"

#include <array>

namespace con {
namespace {

constexpr std::array<int, 8> kAnsi{0, 4, 2, 6, 1, 5, 3, 7};

// Entries of the 256-colour palette's cube and grey ramp, fixed by the
// terminals rather than by a theme, within 10 of each VGA text-mode colour.
constexpr std::array<int, 16> kFixed{16,  19, 34, 37, 124, 127, 130, 248,
                                     240, 63, 83, 87, 203, 207, 227, 231};

int foregrounds(ColourDepth depth) {
    return depth == ColourDepth::Eight ? 8 : 16;
}
int combinations(ColourDepth depth) {
    return foregrounds(depth) * 8;
}

// The pair for one foreground/background combination. When the terminal has a
// pair to spare, pair 0 stays unused; otherwise light grey on black (index 7)
// takes pair 0, which already shows it, and black on black takes pair 7.
int pair_number(int index, ColourDepth depth, int pairs) {
    return pairs > combinations(depth) ? index + 1 : index ^ 7;
}

}  // namespace

ColourChoice colour_choice(bool terminal_colours, const char* no_color) {
    if (no_color && *no_color) return ColourChoice::None;
    return terminal_colours ? ColourChoice::Terminal : ColourChoice::Screen;
}

ColourDepth colour_depth(int colours, int pairs, ColourChoice choice) {
    if (choice == ColourChoice::None) return ColourDepth::None;
    // Pair 0 shows the terminal's own light grey on black: the fixed colours
    // need a pair beyond their 128.
    if (choice == ColourChoice::Screen && colours >= 256 && pairs > 128) return ColourDepth::Fixed;
    if (colours >= 16 && pairs >= 128) return ColourDepth::Sixteen;
    if (colours >= 8 && pairs >= 64) return ColourDepth::Eight;
    return ColourDepth::None;
}

int ansi_colour(int dos_colour) {
    return kAnsi[dos_colour % 8] + (dos_colour >= 8 ? 8 : 0);
}

int terminal_colour(int dos_colour, ColourDepth depth) {
    return depth == ColourDepth::Fixed ? kFixed[dos_colour] : ansi_colour(dos_colour);
}

Look look_of(unsigned char attr, ColourDepth depth, int pairs) {
    const int fg = attr & 15;
    const int bg = (attr >> 4) & 7;
    Look look;
    look.blink = (attr & 128) != 0;
    switch (depth) {
        case ColourDepth::None:
            look.reverse = bg != 0;
            break;
        case ColourDepth::Eight:
            look.bold = fg >= 8;
            look.pair = pair_number(bg * 8 + (fg & 7), depth, pairs);
            break;
        case ColourDepth::Sixteen:
        case ColourDepth::Fixed:
            look.pair = pair_number(bg * 16 + fg, depth, pairs);
            break;
    }
    return look;
}

std::vector<PairColours> colour_pairs(ColourDepth depth, int pairs) {
    std::vector<PairColours> out;
    if (depth == ColourDepth::None) return out;
    const int fgs = foregrounds(depth);
    for (int index = 0; index < combinations(depth); ++index) {
        const int pair = pair_number(index, depth, pairs);
        if (pair != 0)
            out.push_back(
                {pair, terminal_colour(index % fgs, depth), terminal_colour(index / fgs, depth)});
    }
    return out;
}

}  // namespace con

#include "screen/console/colour_map.hpp"

#include <array>

namespace con {
namespace {

constexpr std::array<int, 8> kAnsi{0, 4, 2, 6, 1, 5, 3, 7};

int foregrounds(ColourDepth depth) {
    return depth == ColourDepth::Sixteen ? 16 : 8;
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

ColourDepth colour_depth(int colours, int pairs) {
    if (colours >= 16 && pairs >= 128) return ColourDepth::Sixteen;
    if (colours >= 8 && pairs >= 64) return ColourDepth::Eight;
    return ColourDepth::None;
}

int ansi_colour(int dos_colour) {
    return kAnsi[dos_colour % 8] + (dos_colour >= 8 ? 8 : 0);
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
        if (pair != 0) out.push_back({pair, ansi_colour(index % fgs), ansi_colour(index / fgs)});
    }
    return out;
}

}  // namespace con

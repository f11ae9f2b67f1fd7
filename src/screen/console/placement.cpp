/*
 * Measures how far a screen's visible content reaches from the top-left corner, decides from that
 * whether a terminal can show it, and words the notice for one that cannot.
 */
#include "screen/console/placement.hpp"

#include <algorithm>

namespace con {
namespace {

// The rows of the screens the notice names: the 80 x 25 mode's.
constexpr int kNoticeRows = 25;

// A blank's foreground shows nothing, so only its background counts.
bool is_startup_blank(const Cell& cell, unsigned char normattr) {
    const bool blank_glyph = cell.ch == ' ' || cell.ch == 0 || cell.ch == 255;
    // The mask keeps bits 4-6 and drops blink: against a normattr of 0x07, 0x8F still counts as
    // blank and 0x17 does not.
    return blank_glyph && (cell.attr & 0x70) == (normattr & 0x70);
}

}  // namespace

Extent extent_needed(const Screen& screen) {
    text_info info;
    screen.gettextinfo(&info);
    // Stays 0 x 0 for a blank screen with its cursor hidden, which then fits any size.
    Extent need{0, 0};
    for (int row = 1; row <= screen.rows(); ++row)
        for (int col = 1; col <= kCols; ++col)
            if (!is_startup_blank(screen.cell(col, row), info.normattr)) {
                need.cols = std::max(need.cols, col);
                need.rows = std::max(need.rows, row);
            }
    // A visible cursor may stand on a blank cell that the loop passed over.
    if (screen.cursor_shape() != NOCURSOR) {
        need.cols = std::max(need.cols, screen.cursor_col());
        need.rows = std::max(need.rows, screen.cursor_row());
    }
    return need;
}

bool fits(const Screen& screen, int cols, int rows) {
    // From this size up the cells are not measured, so text on row 25 does not matter at 22 rows.
    if (cols >= kSmallestTerminal.cols && rows >= kSmallestTerminal.rows) return true;
    const Extent need = extent_needed(screen);
    return need.cols <= cols && need.rows <= rows;
}

std::string size_notice(int cols, int rows) {
    return "eqls needs a terminal of " + std::to_string(kCols) + " x " +
           std::to_string(kNoticeRows) + " (this one is " + std::to_string(cols) + " x " +
           std::to_string(rows) + ")";
}

}  // namespace con

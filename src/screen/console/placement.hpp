// How the screen sits on a terminal of some size: drawn from the top-left
// corner, it fits while everything cut off is blank, and on any terminal of
// at least 80 x 22: every window of the 25-row screens ends on row 24 or
// higher, and rows 23 to 25 hold only frames and the main screen's version
// line, so from 22 rows a screen works as at 25 (the 50-row one in parts).
#pragma once

#include <string>

#include "screen/console/screen.hpp"

namespace con {

struct Extent {
    int cols;
    int rows;
};

// The smallest terminal that shows all the screen holds: every cell that is
// not a blank on the start-up background, and the cursor when it is shown.
Extent extent_needed(const Screen& screen);
// The smallest terminal on which every screen works.
inline constexpr Extent kSmallestTerminal{80, 22};
bool fits(const Screen& screen, int cols, int rows);
// The one line shown when the screen does not fit, or where a screen shown
// in parts is cut: it names the screens' own size.
std::string size_notice(int cols, int rows);

}  // namespace con

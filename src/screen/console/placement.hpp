// How the screen sits on a terminal of some size: drawn from the top-left
// corner, it fits while everything cut off is blank.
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
bool fits(const Screen& screen, int cols, int rows);
// The one line shown when the screen does not fit.
std::string size_notice(const Screen& screen, int cols, int rows);

}  // namespace con

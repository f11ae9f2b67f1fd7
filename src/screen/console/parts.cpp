/*
 * Steps a view down a tall screen: place starts a part when the display's height changes, advance
 * starts the next one after a key, and seen_ carries the progress between them.
 */
#include "screen/console/parts.hpp"

#include <algorithm>

namespace con {

PartView::PartView(int screen_rows) : rows_(screen_rows) {
    part_.last = rows_;
}

const Part& PartView::place(int display_rows) {
    if (display_rows != height_) {
        height_ = display_rows;
        move_on();
    }
    return part_;
}

bool PartView::advance() {
    if (whole() || seen_ >= rows_) return false;
    move_on();
    return true;
}

void PartView::move_on() {
    if (whole()) {
        part_ = Part{1, rows_, ""};
        seen_ = rows_;
        return;
    }
    const int size = std::max(1, height_ - 1);
    // The second limit makes the last part end on the last row: 50 rows on a display of 25 give
    // 1-24, 25-48 and 27-50.
    part_.first = std::min(seen_ + 1, rows_ - size + 1);
    part_.last = part_.first + size - 1;
    seen_ = std::max(seen_, part_.last);
    part_.note = "rows " + std::to_string(part_.first) + "-" + std::to_string(part_.last) + " of " +
                 std::to_string(rows_);
    if (part_.last < rows_) part_.note += " - any key: the rest";
}

}  // namespace con

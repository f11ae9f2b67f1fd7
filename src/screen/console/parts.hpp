// A screen taller than its display, shown in parts: each part as many of the
// screen's rows as the display holds less one, the display's last row left
// for a note naming the rows shown. The parts run down the screen; the last
// one ends on the screen's last row and may repeat rows already seen.
#pragma once

#include <string>

namespace con {

struct Part {
    int first = 1;  // the screen rows shown, 1-based
    int last = 0;
    std::string note;  // for the display's last row; empty when the screen is shown whole
};

class PartView {
public:
    explicit PartView(int screen_rows);

    // The part to show on a display of display_rows rows. A display of a new
    // height goes on from the first row not yet seen; one that holds the
    // whole screen shows all of it, and every row then counts as seen.
    const Part& place(int display_rows);
    // The part placed last.
    const Part& shown() const { return part_; }
    // A key was read while the part placed last was shown: true when it moves
    // on to the next part, false when every row has been seen (the key is the
    // screen's own). Never placed, the view has nothing more to show.
    bool advance();
    // Whether the display held the whole screen when it was last placed (or
    // was never placed).
    bool whole() const { return height_ == 0 || height_ >= rows_; }

private:
    void move_on();

    int rows_;
    int height_ = 0;  // the display's rows when it was last placed
    int seen_ = 0;    // every screen row up to this one has been shown
    Part part_;
};

}  // namespace con

// The window's size as the program asks a terminal for it: a screen taller
// than the window asks it to grow (CSI 8 ; rows ; cols t, which terminals that
// allow it honour and others ignore; nothing is answered), and every way out
// of that screen, the program's exit and a suspend included, asks for the
// old size back. A size the reader chose meanwhile is the reader's: one other
// than the old size and other than the first size the terminal took after
// the request (short of the rows asked where a screen caps it) is left alone.
#pragma once

#include <string>

#include "screen/console/placement.hpp"

namespace con {

class WindowRequest {
public:
    // The screen now has `rows` rows on a window of `now`: the request to
    // send, or none.
    std::string screen_rows(int rows, Extent now);
    // The window took the size `now` (a resize).
    void resized(Extent now);
    // What an exit or a suspend sends now to give the old size back.
    std::string give_back(Extent now) const;
    // Back from a suspend, which gave the old size back, on a window of
    // `now`: the request to grow again while the tall screen is shown.
    std::string again(Extent now) const;

private:
    // Whether `now` is a size the reader chose.
    bool readers(Extent now) const;

    bool asked_ = false;
    Extent old_{0, 0};
    Extent wanted_{0, 0};
    bool granted_known_ = false;
    Extent granted_{0, 0};
};

// The window-size request.
std::string window_size(int rows, int cols);

}  // namespace con

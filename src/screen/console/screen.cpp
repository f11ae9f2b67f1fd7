/*
 * Keeps the console's cells and applies its output rules to them. Calls that write text, clear or
 * scroll work inside the current window and use the current attribute, while gettext, puttext and
 * movetext take screen coordinates and ignore the window. The cursor is stored relative to the
 * window, and cursor_col and cursor_row turn it into a screen position. Rectangles are checked by
 * on_screen before use, and a call with a bad one changes nothing.
 */
#include "screen/console/screen.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace con {

Screen::Screen(unsigned char start_attr) : attr_(start_attr), normattr_(start_attr) {
    cells_.fill(Cell{' ', start_attr});
}

void Screen::textmode(int mode) {
    // Any mode other than C4350 counts as C80.
    Mode m = mode == C4350 ? C4350 : C80;
    // Only a real change of mode clears the cells and restores the cursor shape. Setting the same
    // mode again keeps the text and resets just the attribute, window and cursor position.
    if (m != mode_) {
        mode_ = m;
        rows_ = m == C4350 ? 50 : 25;
        cells_.fill(Cell{' ', normattr_});
        cursor_shape_ = NORMALCURSOR;
    }
    attr_ = normattr_;
    left_ = 1;
    top_ = 1;
    right_ = kCols;
    bottom_ = rows_;
    curx_ = cury_ = 1;
}

bool Screen::on_screen(int left, int top, int right, int bottom) const {
    return left >= 1 && top >= 1 && right <= kCols && bottom <= rows_ && left <= right &&
           top <= bottom;
}

void Screen::window(int left, int top, int right, int bottom) {
    if (!on_screen(left, top, right, bottom)) return;
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    curx_ = cury_ = 1;
}

void Screen::gotoxy(int x, int y) {
    // Limits are those of the window: with columns 11 to 20, x may be 1 to 10, and 1 means screen
    // column 11.
    if (x < 1 || y < 1 || x > right_ - left_ + 1 || y > bottom_ - top_ + 1) return;
    curx_ = x;
    cury_ = y;
}

void Screen::scroll_up() {
    // Going from the top down, each row is copied before it is overwritten. A window of one row
    // skips this loop and is only blanked.
    for (int row = top_; row < bottom_; ++row)
        for (int col = left_; col <= right_; ++col)
            cells_[index(col, row)] = cells_[index(col, row + 1)];
    for (int col = left_; col <= right_; ++col) cells_[index(col, bottom_)] = Cell{' ', attr_};
}

// The column is left alone, so a line feed by itself goes straight down; on the last row with
// scrolling off it does nothing.
void Screen::newline() {
    if (cury_ < bottom_ - top_ + 1) {
        ++cury_;
    } else if (scroll_) {
        scroll_up();
    }
}

bool Screen::putch(unsigned char c) {
    const int width = right_ - left_ + 1;
    switch (c) {
        case 7:
            return true;
        case 8:
            // Backspace moves without erasing and stops at the window's left edge.
            if (curx_ > 1) --curx_;
            return false;
        case 10:
            newline();
            return false;
        case 13:
            curx_ = 1;
            return false;
        default:
            break;
    }
    cells_[index(cursor_col(), cursor_row())] = Cell{c, attr_};
    if (curx_ < width) {
        // Wrapping happens at once, not at the next character: in a full 80 x 25 window, a
        // character written at 80, 25 scrolls up to row 24 and leaves the cursor at 1, 25. With
        // scrolling off the cursor stays, and the next character overwrites this one.
        ++curx_;
    } else if (cury_ < bottom_ - top_ + 1 || scroll_) {
        curx_ = 1;
        newline();
    }
    return false;
}

void Screen::clrscr() {
    for (int row = top_; row <= bottom_; ++row)
        for (int col = left_; col <= right_; ++col) cells_[index(col, row)] = Cell{' ', attr_};
    curx_ = cury_ = 1;
}

bool Screen::gettext(int left, int top, int right, int bottom, void* dest) const {
    if (!on_screen(left, top, right, bottom)) return false;
    // The caller's buffer needs two bytes for each cell, character then attribute: 4000 for 80 x
    // 25. puttext reads the same layout.
    auto* out = static_cast<unsigned char*>(dest);
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) {
            const Cell& c = cells_[index(col, row)];
            *out++ = c.ch;
            *out++ = c.attr;
        }
    return true;
}

bool Screen::puttext(int left, int top, int right, int bottom, const void* src) {
    if (!on_screen(left, top, right, bottom)) return false;
    const auto* in = static_cast<const unsigned char*>(src);
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) {
            cells_[index(col, row)] = Cell{in[0], in[1]};
            in += 2;
        }
    return true;
}

bool Screen::movetext(int left, int top, int right, int bottom, int destleft, int desttop) {
    const int destright = destleft + right - left;
    const int destbottom = desttop + bottom - top;
    if (!on_screen(left, top, right, bottom) ||
        !on_screen(destleft, desttop, destright, destbottom))
        return false;
    // Going through a copy lets the two rectangles overlap. Both were checked above, so the
    // gettext and puttext below succeed.
    std::vector<unsigned char> block(
        static_cast<std::size_t>(2 * (right - left + 1) * (bottom - top + 1)));
    gettext(left, top, right, bottom, block.data());
    return puttext(destleft, desttop, destright, destbottom, block.data());
}

void Screen::gettextinfo(text_info* info) const {
    // The narrowing loses nothing, as positions stay within 80 columns and 50 rows.
    info->winleft = static_cast<unsigned char>(left_);
    info->wintop = static_cast<unsigned char>(top_);
    info->winright = static_cast<unsigned char>(right_);
    info->winbottom = static_cast<unsigned char>(bottom_);
    info->attribute = attr_;
    info->normattr = normattr_;
    info->currmode = mode_;
    info->screenheight = static_cast<unsigned char>(rows_);
    info->screenwidth = kCols;
    info->curx = static_cast<unsigned char>(curx_);
    info->cury = static_cast<unsigned char>(cury_);
}

}  // namespace con

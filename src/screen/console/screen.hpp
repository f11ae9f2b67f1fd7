// The cell model of the colour text console: 80 columns by 25 or 50 rows of
// (character, attribute) cells, the current text window, attribute, cursor
// position and cursor shape, with every rule of the console's output. No I/O.
#pragma once

#include <array>
#include <cstddef>

namespace con {

constexpr int kCols = 80;
constexpr int kMaxRows = 50;

enum Mode : unsigned char { C80 = 3, C4350 = 64 };
enum CursorShape : unsigned char { NOCURSOR = 0, SOLIDCURSOR = 1, NORMALCURSOR = 2 };

struct text_info {
    unsigned char winleft, wintop, winright, winbottom;
    unsigned char attribute, normattr;
    unsigned char currmode, screenheight, screenwidth;
    unsigned char curx, cury;
};

struct Cell {
    unsigned char ch = ' ';
    unsigned char attr = 7;
    bool operator==(const Cell&) const = default;
};

class Screen {
public:
    explicit Screen(unsigned char start_attr = 7);

    void textmode(int mode);
    void window(int left, int top, int right, int bottom);
    void gotoxy(int x, int y);
    // Writes one byte; 7, 8, 10 and 13 act as controls. Returns true for the bell.
    bool putch(unsigned char c);
    void textcolor(int c) { attr_ = static_cast<unsigned char>((attr_ & 112) | (c & 143)); }
    void textbackground(int c) {
        attr_ = static_cast<unsigned char>((attr_ & 143) | ((c << 4) & 112));
    }
    void textattr(int a) { attr_ = static_cast<unsigned char>(a); }
    void clrscr();
    bool gettext(int left, int top, int right, int bottom, void* dest) const;
    bool puttext(int left, int top, int right, int bottom, const void* src);
    bool movetext(int left, int top, int right, int bottom, int destleft, int desttop);
    void gettextinfo(text_info* info) const;
    void setcursortype(int shape) { cursor_shape_ = static_cast<unsigned char>(shape); }
    // While off, output past the window's last cell neither scrolls nor moves on:
    // the cursor stays on that cell.
    void set_scroll(bool on) { scroll_ = on; }

    // Read access for backends and tests.
    int rows() const { return rows_; }
    Mode mode() const { return mode_; }
    const Cell& cell(int col, int row) const { return cells_[index(col, row)]; }
    int cursor_col() const { return left_ + curx_ - 1; }  // absolute, 1-based
    int cursor_row() const { return top_ + cury_ - 1; }
    unsigned char cursor_shape() const { return cursor_shape_; }
    unsigned char attribute() const { return attr_; }

private:
    static std::size_t index(int col, int row) {
        return static_cast<std::size_t>((row - 1) * kCols + (col - 1));
    }
    bool on_screen(int left, int top, int right, int bottom) const;
    void scroll_up();
    void newline();

    std::array<Cell, kCols * kMaxRows> cells_{};
    Mode mode_ = C80;
    int rows_ = 25;
    int left_ = 1, top_ = 1, right_ = kCols, bottom_ = 25;
    int curx_ = 1, cury_ = 1;
    unsigned char attr_;
    unsigned char normattr_;
    unsigned char cursor_shape_ = NORMALCURSOR;
    bool scroll_ = true;
};

}  // namespace con

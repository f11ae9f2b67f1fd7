// How much terminal a screen needs: everything but blanks on the start-up
// background, and the cursor while it shows; and the notice when it does
// not fit.
#include "screen/console/placement.hpp"

#include <gtest/gtest.h>

#include "screen/console/screen.hpp"

namespace {

using con::Screen;

// Narrows the window to the one cell and turns scrolling off, so that writing even the bottom
// right cell moves nothing. The full window and scrolling are back afterwards; the attribute stays
// as set.
void put(Screen& s, int col, int row, unsigned char ch, unsigned char attr) {
    s.window(col, row, col, row);
    s.textattr(attr);
    s.set_scroll(false);
    s.putch(ch);
    s.window(1, 1, 80, s.rows());
    s.set_scroll(true);
}

// The cursor of a new screen stands at column 1, row 1, so showing it takes one cell, and hiding
// it brings the need down to 0 x 0.
TEST(Placement, BlankScreenNeedsOnlyItsCursor) {
    Screen s;
    EXPECT_EQ(con::extent_needed(s).cols, 1);
    EXPECT_EQ(con::extent_needed(s).rows, 1);
    s.setcursortype(con::NOCURSOR);
    EXPECT_EQ(con::extent_needed(s).cols, 0);
    EXPECT_EQ(con::extent_needed(s).rows, 0);
}

// Codes 0, 32 and 255 count as blank on the start-up background, whatever the text colour. 0x8F
// passes because its background bits are 0 once the blink bit is left out; a letter in black on
// black is still needed.
TEST(Placement, WhatCountsAsBlank) {
    struct Case {
        unsigned char ch, attr;
        bool needed;
    } cases[] = {
        {' ', 7, false},    {0, 7, false},     {255, 7, false},   {' ', 10, false},
        {' ', 0x8F, false}, {' ', 0x17, true}, {' ', 0x70, true}, {'x', 7, true},
        {'x', 0, true},     {196, 7, true},    {0, 0x10, true},
    };
    for (const auto& c : cases) {
        Screen s;  // start-up attribute 7: light grey on black
        s.setcursortype(con::NOCURSOR);
        put(s, 40, 25, c.ch, c.attr);
        const con::Extent need = con::extent_needed(s);
        EXPECT_EQ(need.rows, c.needed ? 25 : 0) << int{c.ch} << " in " << int{c.attr};
        EXPECT_EQ(need.cols, c.needed ? 40 : 0) << int{c.ch} << " in " << int{c.attr};
    }
}

TEST(Placement, StartupBackgroundComesFromTheScreen) {
    Screen s(0x17);  // started white on blue
    s.setcursortype(con::NOCURSOR);
    // 0x1E shares background 1 with 0x17 and costs nothing; 0x07 below is on background 0 and
    // makes row 25 needed.
    put(s, 80, 25, ' ', 0x1E);
    EXPECT_EQ(con::extent_needed(s).rows, 0);
    put(s, 80, 25, ' ', 0x07);
    EXPECT_EQ(con::extent_needed(s).rows, 25);
}

// From 80 x 22 every screen is shown from its first row down, whatever the
// rows that do not fit hold; on a smaller terminal it fits while everything
// cut off is blank.
TEST(Placement, WhereTheScreenFits) {
    struct Case {
        int filled_row;  // the one cell not blank: column 80 of this row
        int cols, rows;
        bool fits;
    } cases[] = {
        {24, 80, 25, true},  {24, 80, 24, true},  {24, 100, 60, true}, {24, 79, 25, false},
        {24, 80, 21, false}, {25, 80, 22, true},  {25, 80, 23, true},  {25, 120, 22, true},
        {25, 80, 21, false}, {25, 79, 40, false}, {18, 80, 18, true},  {18, 80, 17, false},
        {18, 79, 18, false},
    };
    for (const auto& c : cases) {
        Screen s;
        s.setcursortype(con::NOCURSOR);
        put(s, 80, c.filled_row, '#', 0x1E);
        EXPECT_EQ(con::fits(s, c.cols, c.rows), c.fits)
            << "row " << c.filled_row << " on " << c.cols << " x " << c.rows;
    }
    Screen report;
    report.setcursortype(con::NOCURSOR);
    report.textmode(con::C4350);
    put(report, 80, 50, '#', 0x1E);
    EXPECT_TRUE(con::fits(report, 80, 22));  // shown in parts while it waits
}

TEST(Placement, ShownCursorMustFit) {
    Screen s;
    s.gotoxy(1, 18);  // as the closing screen leaves it
    EXPECT_TRUE(con::fits(s, 80, 18));
    EXPECT_FALSE(con::fits(s, 80, 17));
    s.setcursortype(con::NOCURSOR);
    EXPECT_TRUE(con::fits(s, 80, 17));
}

// The notice names the 25-row screens' size, the report's mode too, for
// which an 80 x 22 terminal does in parts.
TEST(Placement, NoticeNamesBothSizes) {
    EXPECT_EQ(con::size_notice(80, 20), "eqls needs a terminal of 80 x 25 (this one is 80 x 20)");
    EXPECT_EQ(con::size_notice(60, 43), "eqls needs a terminal of 80 x 25 (this one is 60 x 43)");
}

}  // namespace

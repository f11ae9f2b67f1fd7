// The console's cell model: windows, cursor, output controls, wrap and
// scroll, colour bits, rectangle copies, modes.
#include <gtest/gtest.h>

#include <string>

#include "screen/console/screen.hpp"
#include "support/harness.hpp"

namespace {

using con::Screen;

using test::text;

// Going through unsigned char keeps bytes from 0x80 up positive where char is signed. The bell
// result of putch is dropped, so a test that needs it calls putch itself.
void write(Screen& s, const std::string& str) {
    for (unsigned char c : str) s.putch(c);
}

// A rectangle is taken only if it is in order and within 80 by 25; a single cell counts as valid.
// Taking it homes the cursor, while a refused one changes neither window nor cursor.
TEST(ConsoleWindow, IgnoresRectanglesOffScreenOrInverted) {
    struct Case {
        int l, t, r, b;
        bool taken;
    } cases[] = {
        {10, 5, 20, 8, true},  {1, 1, 80, 25, true},  {0, 1, 10, 5, false},  {1, 1, 81, 5, false},
        {1, 1, 10, 26, false}, {20, 5, 10, 8, false}, {10, 8, 20, 5, false}, {5, 5, 5, 5, true},
    };
    for (const auto& c : cases) {
        Screen s;
        // A window and cursor position that differ from the defaults, so that a refused call can
        // be told from one that reset them.
        s.window(2, 2, 79, 24);
        s.gotoxy(3, 3);
        s.window(c.l, c.t, c.r, c.b);
        con::text_info ti;
        s.gettextinfo(&ti);
        if (c.taken) {
            EXPECT_EQ(ti.winleft, c.l);
            EXPECT_EQ(ti.wintop, c.t);
            EXPECT_EQ(ti.winright, c.r);
            EXPECT_EQ(ti.winbottom, c.b);
            // curx and cury count from the window's corner, so home is (1,1) wherever the window
            // lies.
            EXPECT_EQ(ti.curx, 1);
            EXPECT_EQ(ti.cury, 1);
        } else {
            EXPECT_EQ(ti.winleft, 2) << c.l << "," << c.t << "," << c.r << "," << c.b;
            EXPECT_EQ(ti.curx, 3);
        }
    }
}

// A move outside is dropped whole, not clamped to the edge: (11,1) does not even change the row.
// From (4,2) the absolute position stays 10 + 4 - 1 = 13 and 5 + 2 - 1 = 6.
TEST(ConsoleWindow, CursorMovesOutsideTheWindowAreIgnored) {
    Screen s;
    s.window(10, 5, 19, 7);  // 10 x 3
    s.gotoxy(4, 2);
    for (auto [x, y] : {std::pair{0, 1}, {11, 1}, {1, 0}, {1, 4}, {-3, 2}}) {
        s.gotoxy(x, y);
        EXPECT_EQ(s.cursor_col(), 13);
        EXPECT_EQ(s.cursor_row(), 6);
    }
    s.gotoxy(10, 3);
    EXPECT_EQ(s.cursor_col(), 19);
    EXPECT_EQ(s.cursor_row(), 7);
}

// A carriage return changes only the column and a line feed only the row. A backspace moves left
// without erasing and stops at the window's edge, so "\b\bX" puts X in the first cell.
TEST(ConsoleOutput, ControlCodes) {
    struct Case {
        const char* out;
        int col, row;  // cursor afterwards, absolute; window (11,6)-(30,10)
        const char* row6;
    } cases[] = {
        {"abc\r", 11, 6, "abc"}, {"abc\n", 14, 7, "abc"}, {"abc\b\bX", 13, 6, "aXc"},
        {"\b\bX", 12, 6, "X  "}, {"ab\a", 13, 6, "ab "},
    };
    for (const auto& c : cases) {
        Screen s;
        s.window(11, 6, 30, 10);
        write(s, c.out);
        EXPECT_EQ(s.cursor_col(), c.col) << c.out;
        EXPECT_EQ(s.cursor_row(), c.row) << c.out;
        EXPECT_EQ(text(s, 6, 11, 13), c.row6) << c.out;
    }
}

TEST(ConsoleOutput, BellIsReportedWithoutMovingOrWriting) {
    Screen s;
    EXPECT_TRUE(s.putch(7));
    EXPECT_FALSE(s.putch('a'));
    EXPECT_EQ(s.cursor_col(), 2);
    EXPECT_EQ(s.cell(1, 1).ch, 'a');
}

// The wrap happens as soon as the last column is written, not at the next character. The "h"
// therefore scrolls the window at once: "abcd" is lost, "efgh" moves up to row 6 and row 7 is
// blank in the current attribute.
TEST(ConsoleOutput, WrapsAtTheWindowEdgeAndScrollsBelowItsLastRow) {
    Screen s;
    s.window(11, 6, 14, 7);  // 4 x 2
    s.textattr(0x1e);
    write(s, "abcd");
    EXPECT_EQ(s.cursor_col(), 11);
    EXPECT_EQ(s.cursor_row(), 7);
    write(s, "efgh");
    // Below the last row: the window moved up one row, the new row blank.
    EXPECT_EQ(text(s, 6, 11, 14), "efgh");
    EXPECT_EQ(text(s, 7, 11, 14), "    ");
    EXPECT_EQ(s.cell(11, 7).attr, 0x1e);
    EXPECT_EQ(s.cursor_col(), 11);
    EXPECT_EQ(s.cursor_row(), 7);
    EXPECT_EQ(s.cell(10, 6).ch, ' ');  // outside the window: untouched
    EXPECT_EQ(s.cell(15, 6).ch, ' ');
}

TEST(ConsoleOutput, LineFeedOnTheLastRowScrolls) {
    Screen s;
    s.window(1, 1, 80, 2);
    write(s, "one\r\ntwo\r\n");
    EXPECT_EQ(text(s, 1, 1, 3), "two");
    EXPECT_EQ(text(s, 2, 1, 3), "   ");
}

// With scrolling off the "z" is written in column 80 of row 50 and the cursor stays on it. With
// scrolling on again, "!" goes into the same cell and is carried up to row 49.
TEST(ConsoleOutput, WithScrollOffTheLastCellStaysPut) {
    Screen s;
    s.textmode(con::C4350);
    s.gotoxy(1, 1);
    write(s, "top");
    s.set_scroll(false);
    s.gotoxy(78, 50);
    write(s, "xyz");
    EXPECT_EQ(text(s, 50, 78, 80), "xyz");
    EXPECT_EQ(text(s, 1, 1, 3), "top");
    EXPECT_EQ(s.cursor_col(), 80);
    EXPECT_EQ(s.cursor_row(), 50);
    s.set_scroll(true);
    s.gotoxy(80, 50);
    write(s, "!");
    EXPECT_EQ(text(s, 49, 80, 80), "!");  // scrolled up
}

// The low four bits are the foreground, the next three the background, the top one blink.
// textcolor also sets or clears blink: 143 is 0x8f and turns 0x1e into 0x9f, while 3 turns 0x9e
// into 0x13. textbackground uses three bits and keeps blink, so 15 counts as 7 and 8 as 0.
TEST(ConsoleAttribute, ColourBits) {
    struct Case {
        int start;
        char op;
        int value;
        int result;
    } cases[] = {
        {0x1e, 'f', 10, 0x1a},   {0x1e, 'f', 143, 0x9f}, {0x9e, 'f', 3, 0x13},
        {0x1e, 'b', 4, 0x4e},    {0x9e, 'b', 15, 0xfe},  {0x1e, 'b', 8, 0x0e},
        {0x1e, 'a', 0xf1, 0xf1}, {112, 'f', 6, 118},
    };
    for (const auto& c : cases) {
        Screen s;
        s.textattr(c.start);
        if (c.op == 'f') s.textcolor(c.value);
        if (c.op == 'b') s.textbackground(c.value);
        if (c.op == 'a') s.textattr(c.value);
        EXPECT_EQ(s.attribute(), c.result) << c.start << c.op << c.value;
    }
}

TEST(ConsoleClear, FillsTheWindowInTheCurrentAttributeAndHomes) {
    Screen s;
    write(s, "xxxxxxxxxx");
    s.window(3, 1, 5, 2);
    s.textattr(0x47);
    s.gotoxy(2, 2);
    s.clrscr();
    // Only columns 3 to 5 belong to the window, so the x on either side of them survives, with its
    // old attribute.
    EXPECT_EQ(text(s, 1, 1, 6), "xx   x");
    EXPECT_EQ(s.cell(3, 2).attr, 0x47);
    EXPECT_EQ(s.cell(6, 1).attr, 7);
    EXPECT_EQ(s.cursor_col(), 3);
    EXPECT_EQ(s.cursor_row(), 1);
}

TEST(ConsoleRectangles, GetPutAndMoveUseAbsoluteCells) {
    Screen s;
    s.window(10, 10, 20, 12);  // the window does not matter to these calls
    s.gotoxy(1, 1);
    s.textattr(0x1f);
    write(s, "ab");
    unsigned char buf[4];
    // Each cell takes two bytes, character then attribute, so two cells fill the buffer of four.
    ASSERT_TRUE(s.gettext(10, 10, 11, 10, buf));
    EXPECT_EQ(buf[0], 'a');
    EXPECT_EQ(buf[1], 0x1f);
    EXPECT_EQ(buf[2], 'b');
    const unsigned char put[4] = {'X', 0x4e, 'Y', 0x4e};
    // One column by two rows: the data runs row by row, so the second pair lands below the first.
    ASSERT_TRUE(s.puttext(1, 1, 1, 2, put));
    EXPECT_EQ(s.cell(1, 1).ch, 'X');
    EXPECT_EQ(s.cell(1, 2).ch, 'Y');
    EXPECT_EQ(s.cell(1, 2).attr, 0x4e);
    // Source and target share row 2. A plain copy from the top down would overwrite "Y" before
    // reading it and leave "X" in both rows.
    ASSERT_TRUE(s.movetext(1, 1, 1, 2, 1, 2));  // overlapping, one row down
    EXPECT_EQ(s.cell(1, 2).ch, 'X');
    EXPECT_EQ(s.cell(1, 3).ch, 'Y');
    EXPECT_FALSE(s.gettext(79, 1, 81, 1, buf));
    EXPECT_FALSE(s.puttext(1, 25, 1, 26, put));
    EXPECT_FALSE(s.movetext(1, 1, 1, 2, 1, 25));
}

// normattr is the attribute given to the constructor and does not follow textattr.
TEST(ConsoleInfo, ElevenFields) {
    Screen s(0x07);
    s.window(3, 4, 50, 20);
    s.textattr(0x1e);
    s.gotoxy(5, 6);
    con::text_info ti;
    s.gettextinfo(&ti);
    EXPECT_EQ(ti.winleft, 3);
    EXPECT_EQ(ti.wintop, 4);
    EXPECT_EQ(ti.winright, 50);
    EXPECT_EQ(ti.winbottom, 20);
    EXPECT_EQ(ti.attribute, 0x1e);
    EXPECT_EQ(ti.normattr, 0x07);
    EXPECT_EQ(ti.currmode, con::C80);
    EXPECT_EQ(ti.screenheight, 25);
    EXPECT_EQ(ti.screenwidth, 80);
    EXPECT_EQ(ti.curx, 5);
    EXPECT_EQ(ti.cury, 6);
}

TEST(ConsoleMode, ARealChangeClearsAndShowsTheNormalCursor) {
    Screen s(0x07);
    write(s, "keep");
    s.setcursortype(con::NOCURSOR);
    s.window(5, 5, 10, 10);
    s.textattr(0x1e);

    // Even without a change of mode the window returns to the full screen and the attribute to
    // normal.
    s.textmode(con::C80);  // the current mode: screen and cursor shape stay
    EXPECT_EQ(text(s, 1, 1, 4), "keep");
    EXPECT_EQ(s.cursor_shape(), con::NOCURSOR);
    EXPECT_EQ(s.attribute(), 0x07);
    con::text_info ti;
    s.gettextinfo(&ti);
    EXPECT_EQ(ti.winright, 80);
    EXPECT_EQ(ti.winbottom, 25);

    s.textattr(0x1e);
    s.textmode(con::C4350);
    EXPECT_EQ(s.rows(), 50);
    EXPECT_EQ(text(s, 1, 1, 4), "    ");
    EXPECT_EQ(s.cursor_shape(), con::NORMALCURSOR);
    EXPECT_EQ(s.attribute(), 0x07);
    s.gettextinfo(&ti);
    EXPECT_EQ(ti.winbottom, 50);
    EXPECT_EQ(ti.screenheight, 50);
    EXPECT_EQ(ti.currmode, con::C4350);
    s.gotoxy(1, 50);
    EXPECT_EQ(s.cursor_row(), 50);

    s.textmode(con::C80);
    EXPECT_EQ(s.rows(), 25);
    // Row 50 no longer exists, so the move is ignored and the cursor stays on row 1, where the
    // mode change put it.
    s.gotoxy(1, 50);
    EXPECT_EQ(s.cursor_row(), 1);
}

}  // namespace

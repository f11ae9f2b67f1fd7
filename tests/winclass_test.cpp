// Framed pop-up windows, the rule, the labelled field and the error box.
#include "screen/winclass.hpp"

#include <functional>
#include <string>

#include "support/harness.hpp"

namespace {

class Window : public test::ConsoleTest {
protected:
    // Cells, window, attribute and cursor together, since a closed window has to give back all of
    // them.
    struct State {
        std::vector<con::Cell> cells;
        con::text_info ti;
    };
    State state() const {
        State s{snapshot(), {}};
        screen.gettextinfo(&s.ti);
        return s;
    }
    // Field by field, so that a failure names the part that was not restored.
    void expect_same(const State& a, const State& b) {
        EXPECT_TRUE(a.cells == b.cells);
        EXPECT_EQ(a.ti.winleft, b.ti.winleft);
        EXPECT_EQ(a.ti.wintop, b.ti.wintop);
        EXPECT_EQ(a.ti.winright, b.ti.winright);
        EXPECT_EQ(a.ti.winbottom, b.ti.winbottom);
        EXPECT_EQ(a.ti.attribute, b.ti.attribute);
        EXPECT_EQ(a.ti.curx, b.ti.curx);
        EXPECT_EQ(a.ti.cury, b.ti.cury);
    }
};

TEST_F(Window, OpenDrawsTheFrameAndMakesTheInsideCurrent) {
    WinClass w(36, 12, 10, 4, 13, 6, "QUIT");
    w.open();
    // A width of 10 leaves 8 columns between the corners. The four letters of QUIT take the middle
    // and leave two on each side.
    EXPECT_EQ(row(12, 36, 45), "\xC9\xCD\xCDQUIT\xCD\xCD\xBB");
    EXPECT_EQ(row(13, 36, 45), "\xBA        \xBA");
    EXPECT_EQ(row(15, 36, 45), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
    EXPECT_EQ(attr(36, 12), 6);   // border: background of 13, foreground 6
    EXPECT_EQ(attr(39, 12), 13);  // the title in the window's own attribute
    EXPECT_EQ(attr(40, 14), 13);
    EXPECT_EQ(row(16, 36, 45), std::string(10, ' '));  // the row under the frame
    EXPECT_EQ(attr(36, 16), 7);
    EXPECT_EQ(screen.attribute(), 13);
    // Column 1, row 1 of the inside is screen column 37, row 13, just within the frame.
    con::cputs("Y");
    EXPECT_EQ(ch(37, 13), 'Y');
    con::gotoxy(9, 1);  // outside the 8 x 2 inside
    // The move before it is refused and leaves the cursor behind the Y, so the Z lands in column
    // 38.
    con::cputs("Z");
    EXPECT_EQ(ch(38, 13), 'Z');
}

TEST_F(Window, TitlePlacementAndBorderColours) {
    struct Case {
        int width;
        const char* title;
        int colour, border;
        // A hex escape takes in all hex digits that follow it. The line for AB is therefore split
        // into pieces, or its A and B would become part of the escape.
        const char* top;
        // The background comes from the window's colour and the rest from the border's: 112 with 6
        // gives 118, and 30 with 142 gives 16 + 142 = 158.
        int border_attr;
    } cases[] = {
        {10, "", 13, 6, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB", 6},
        {9, "QUIT", 13, 6, "\xC9\xCDQUIT\xCD\xCD\xBB", 6},  // the odd column to the right
        {10, "AB", 112, 6,
         "\xC9\xCD\xCD\xCD"
         "AB\xCD\xCD\xCD\xBB",
         118},
        {8, "X", 30, 142, "\xC9\xCD\xCDX\xCD\xCD\xCD\xBB", 158},
    };
    for (const auto& c : cases) {
        WinClass w(5, 3, c.width, 3, c.colour, c.border, c.title);
        w.open();
        EXPECT_EQ(row(3, 5, 4 + c.width), c.top) << c.title;
        EXPECT_EQ(attr(5, 3), c.border_attr) << c.title;
        EXPECT_EQ(attr(5, 5), c.border_attr) << c.title;
        w.close();
    }
}

TEST_F(Window, CloseRestoresEverythingNestedTwice) {
    fill_screen();
    // A window, colour and cursor that differ from the defaults, so a close that merely reset the
    // console would not pass.
    con::window(3, 3, 60, 20);
    con::textattr(0x2a);
    con::gotoxy(7, 9);
    const State before = state();

    WinClass outer(10, 5, 30, 10, 0x1e, 14, "OUTER");
    outer.open();
    con::cputs("outer text");
    const State between = state();
    // The inner window overlaps the outer one and must be closed first. Each gives back what it
    // found on opening, so the other order would bring the outer frame back.
    WinClass inner(20, 8, 20, 6, 0x4f, 11, "INNER");
    inner.open();
    con::cputs("inner text");
    con::gotoxy(1, 1);
    con::clrscr();
    inner.close();
    expect_same(state(), between);
    outer.close();
    expect_same(state(), before);
}

TEST_F(Window, ReopeningTakesAFreshCopy) {
    WinClass w(5, 5, 10, 4, 0x1e, 14, "");
    // Row 1 lies outside this window, so the last check catches a copy of the whole screen kept
    // from the first opening, which would bring the old text back.
    con::cputs("first");
    w.open();
    w.close();
    con::gotoxy(1, 1);
    con::cputs("second");
    w.open();
    w.close();
    EXPECT_EQ(row(1, 1, 6), "second");
}

TEST_F(Window, LineAndPrint) {
    con::textattr(0x10);
    // Column, row, length and foreground. The background stays as it was, so 0x10 with 14 gives
    // 0x1e.
    line(3, 2, 5, 14);
    EXPECT_EQ(row(2, 1, 9), "  \xC4\xC4\xC4\xC4\xC4  ");
    EXPECT_EQ(attr(3, 2), 0x1e);
    EXPECT_EQ(screen.attribute(), 0x1e);  // the colour stays set
    con::window(1, 1, 10, 5);
    line(1, 3, 10, 2);  // ending in the last column: the cursor goes to the next row
    EXPECT_EQ(con::wherex(), 1);
    EXPECT_EQ(con::wherey(), 4);
    line(20, 1, 2, 2);  // outside: starts where the cursor is
    // The cursor was left on column 1 of row 4, and the two cells appear there.
    EXPECT_EQ(row(4, 1, 3), "\xC4\xC4 ");

    con::window(1, 1, 80, 25);
    con::textattr(15);
    // The label takes columns 2 to 7 in the current attribute. The field of 3 follows in columns 8
    // to 10 with attribute 14, and column 11 is untouched.
    print(2, 10, "NAME :", 3);
    EXPECT_EQ(row(10, 1, 11), " NAME :    ");
    EXPECT_EQ(attr(2, 10), 15);
    EXPECT_EQ(attr(8, 10), 14);
    EXPECT_EQ(attr(10, 10), 14);
    EXPECT_EQ(attr(11, 10), 7);
    EXPECT_EQ(screen.attribute(), 112);
    // Set back to 15 so that the 112 below can come from the second call alone, whose field has no
    // width.
    con::textattr(15);
    print(1, 12, "CM", 0);
    EXPECT_EQ(screen.attribute(), 112);
}

TEST_F(Window, ErrorBox) {
    fill_screen();
    const State before = state();
    // Shows that the hook ran. Without it the checks inside would pass unseen if the box never
    // waited for a key.
    bool checked = false;
    keys.on_read = [&] {
        checked = true;
        // 38 columns lie between the corners. The title takes 7 of them, and of the 31 left the
        // odd one goes to the right.
        EXPECT_EQ(row(11, 21, 60),
                  "\xC9" + std::string(15, '\xCD') + "!ERROR!" + std::string(16, '\xCD') + "\xBB");
        EXPECT_EQ(row(12, 21, 60), "\xBANo such Person!" + std::string(23, ' ') + "\xBA");
        EXPECT_EQ(row(13, 21, 60), "\xC8" + std::string(38, '\xCD') + "\xBC");
        for (int c = 21; c <= 60; ++c)
            for (int r = 11; r <= 13; ++r) EXPECT_EQ(attr(c, r), 78) << c << "," << r;
        EXPECT_EQ(row(11, 37, 43), "!ERROR!");
        EXPECT_EQ(keys.bells, 1);
    };
    keys.keys({key::extended(key::scan::Down)});
    error("No such Person!");
    EXPECT_TRUE(checked);
    EXPECT_EQ(keys.reads, 1);
    expect_same(state(), before);
    EXPECT_EQ(con::getch(), key::scan::Down);  // the second code is left for the next read
}

}  // namespace

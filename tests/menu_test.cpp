// The highlight bar (flip) and the hot-key menu (menu::select).
#include "screen/menu.hpp"

#include <string>
#include <vector>

#include "support/harness.hpp"

namespace {

using namespace test::ext;

class Flip : public test::ConsoleTest {};

// The expected values are the attribute XOR 127, which swaps the seven colour bits and leaves bit
// 7 alone: 10 ^ 127 = 117, and 158 ^ 127 = 225, that is 128 + 97.
TEST_F(Flip, InvertsTheWholeRowOfTheCurrentWindowOnly) {
    struct Case {
        int attr, inverted;
    } cases[] = {
        {112, 15},
        {10, 117},
        {13, 114},
        {14, 113},
        {16, 111},
        {30, 97},
        {128 + 30, 128 + 97},  // the blink bit stays
    };
    for (const auto& c : cases) {
        con::window(1, 1, 80, 25);
        con::textattr(3);
        // Paints the whole screen in attribute 3, so a cell that flip reaches by mistake shows up
        // against the window's own colour.
        con::clrscr();
        con::window(10, 5, 30, 8);
        con::textattr(c.attr);
        con::gotoxy(1, 3);
        // 21 letters fill columns 10 to 30 exactly. The window keeps a fourth row below, so the
        // cursor has somewhere to go after the last column without scrolling the text.
        for (int i = 0; i < 21; ++i) con::putch('a' + i);
        const auto before = snapshot();
        // The offset is zero-based while gotoxy counts from 1: offset 2 is the window's third row,
        // screen row 5 + 2 = 7.
        flip(2);
        for (int col = 10; col <= 30; ++col) EXPECT_EQ(attr(col, 7), c.inverted) << c.attr;
        EXPECT_EQ(row(7, 10, 30), "abcdefghijklmnopqrstu");
        EXPECT_EQ(attr(9, 7), 3);  // just outside the window
        EXPECT_EQ(attr(31, 7), 3);
        EXPECT_EQ(attr(10, 6), 3);
        EXPECT_EQ(attr(10, 8), 3);
        flip(2);
        EXPECT_TRUE(snapshot() == before) << "flip twice restores the row, " << c.attr;
    }
}

TEST_F(Flip, RowOffsetCountsFromTheWindowsTopRow) {
    con::window(1, 1, 80, 25);
    con::textattr(10);
    con::clrscr();
    con::window(5, 10, 20, 12);
    flip(0);
    EXPECT_EQ(attr(5, 10), 117);
    EXPECT_EQ(attr(5, 11), 10);
}

// A menu in a window of its own: one item per row, written in `base`.
class Select : public test::ConsoleTest {
protected:
    static constexpr int kLeft = 20, kTop = 5, kRight = 40;
    static constexpr int kBase = 10;

    // Call this before bars(), which reads rows_. The window is exactly `count` rows high, so item
    // i lies at row offset i, and clearing it in kBase gives the blanks after each text the same
    // attribute as the text.
    void items(int count) {
        con::window(kLeft, kTop, kRight, kTop + count - 1);
        con::textattr(kBase);
        con::clrscr();
        for (int i = 0; i < count; ++i) {
            con::gotoxy(1, i + 1);
            con::cputs("Item");
        }
        rows_ = count;
    }
    void script(const std::vector<int>& codes) {
        for (int k : codes) keys.keys({k});
    }
    // One character per item row: 1 where the whole row is inverted, 0 where
    // it is untouched, ? for anything else.
    std::string bars() const {
        // Works in screen coordinates, not window ones. An inverted cell is 10 ^ 127 = 117; a row
        // with both kinds of cell, or with some other attribute, gives '?'.
        std::string out;
        for (int r = kTop; r < kTop + rows_; ++r) {
            bool all_on = true, all_off = true;
            for (int c = kLeft; c <= kRight; ++c) {
                all_on = all_on && attr(c, r) == (kBase ^ 127);
                all_off = all_off && attr(c, r) == kBase;
            }
            out += all_on ? '1' : all_off ? '0' : '?';
        }
        return out;
    }

private:
    int rows_ = 0;
};

TEST_F(Select, FirstCallDrawsTheBarBeforeReadingAKey) {
    items(4);
    menu m(4, "1234");
    EXPECT_THROW(m.select(), con::ScriptExhausted);
    EXPECT_EQ(bars(), "1000");
    // The exception comes from the empty script, so no key was counted as read although the bar is
    // already on the screen.
    EXPECT_EQ(keys.reads, 0);
}

TEST_F(Select, KeysMoveTheBarAndChoose) {
    // `result` is the hot key as the menu was given it, so 'y' on "YN" returns 'Y', and 0 stands
    // for Escape. `bars` shows that a hot key takes the bar along: Down, Down, '1' ends on "1000".
    struct Case {
        const char* hot;
        std::vector<int> script;
        int result;
        const char* bars;
    } cases[] = {
        {"1234", {key::Enter}, '1', "1000"},
        {"1234", {Up, key::Enter}, '1', "1000"},  // no wrap at the top
        {"1234", {Down, key::Enter}, '2', "0100"},
        {"1234", {Down, Down, Up, key::Enter}, '2', "0100"},
        {"1234", {Down, Down, Down, Down, Down, key::Enter}, '4', "0001"},  // nor at the bottom
        {"1234", {'2'}, '2', "0100"},  // a hot key needs no Enter
        {"1234", {Down, Down, '1'}, '1', "1000"},
        {"1234", {'1'}, '1', "1000"},  // the highlighted item's own key
        {"1234", {key::Escape}, 0, "1000"},
        {"1234", {Down, Down, key::Escape}, 0, "0010"},
        {"1234",
         {'x', '5', 'A', key::Backspace, key::Tab, 200, key::extended(key::scan::Left),
          key::extended(key::scan::PageDown), key::extended(key::scan::F1),
          key::extended(key::scan::Home), key::extended(key::scan::Insert), '3'},
         '3',
         "0010"},
        {"YN", {'y'}, 'Y', "10"},
        {"YN", {'n'}, 'N', "01"},
        {"YN", {'N'}, 'N', "01"},
        {"ABA", {'a'}, 'A', "001"},  // the later of two equal hot keys wins
    };
    for (const auto& c : cases) {
        const int count = static_cast<int>(std::string(c.hot).size());
        // Redraws the rows in kBase, which wipes the bar of the previous case before a new menu
        // draws its own.
        items(count);
        menu m(count, c.hot);
        script(c.script);
        EXPECT_EQ(m.select(), c.result) << c.hot << " " << c.bars;
        EXPECT_EQ(bars(), c.bars) << c.hot << " " << c.bars;
        // An empty queue proves that the ignored keys were read and skipped, and that select() did
        // not return before the last key.
        EXPECT_EQ(keys.remaining(), 0u);
    }
}

// A left click on an item's row, anywhere across the window, chooses it as
// its hot key does; a click beside the items and the wheel do nothing. The
// menu's wait takes the mouse.
TEST_F(Select, AClickChoosesAnItem) {
    using key::mouse::press;
    struct Case {
        std::vector<int> script;
        int result;
        const char* bars;
    } cases[] = {
        {{press(kLeft, kTop + 2)}, '3', "0010"},
        {{press(kRight, kTop + 3)}, '4', "0001"},
        {{press(kLeft + 5, kTop)}, '1', "1000"},
        {{Down, press(kLeft + 5, kTop + 1)}, '2', "0100"},
        {{press(kLeft - 1, kTop + 2), press(kRight + 1, kTop + 2), press(kLeft, kTop - 1),
          press(kLeft, kTop + 4), key::mouse::kWheelDown, key::mouse::kWheelUp, key::Enter},
         '1',
         "1000"},
    };
    for (const auto& c : cases) {
        items(4);
        menu m(4, "1234");
        script(c.script);
        keys.on_read = [this] { EXPECT_TRUE(keys.mouse_wanted); };
        EXPECT_EQ(m.select(), c.result) << c.bars;
        EXPECT_EQ(bars(), c.bars);
        EXPECT_EQ(keys.remaining(), 0u);
    }
}

// Inverting is its own undo, so drawing the bar again on entry would erase it: 117 ^ 127 = 10, and
// bars() would give "0000". The same menu object is used throughout because it carries the
// position from call to call, even past an Escape.
TEST_F(Select, LaterCallsStartWhereTheBarWasWithoutRedrawingIt) {
    items(4);
    menu m(4, "1234");
    script({Down, Down, key::Enter});
    EXPECT_EQ(m.select(), '3');
    script({key::Enter});
    EXPECT_EQ(m.select(), '3');
    EXPECT_EQ(bars(), "0010");
    script({key::Escape});
    EXPECT_EQ(m.select(), 0);
    script({Up, key::Enter});
    EXPECT_EQ(m.select(), '2');
    EXPECT_EQ(bars(), "0100");
}

TEST_F(Select, TheItemTextsStayAsWritten) {
    items(2);
    menu m(2, "YN");
    // Moves the bar over both rows and back, so each row has been inverted and restored before its
    // text is checked.
    script({Down, Up, 'n'});
    m.select();
    EXPECT_EQ(row(kTop, kLeft, kLeft + 4), "Item ");
    EXPECT_EQ(row(kTop + 1, kLeft, kLeft + 4), "Item ");
}

}  // namespace

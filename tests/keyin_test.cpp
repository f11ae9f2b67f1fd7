// The line editor: key scripts against the buffer, the field on the screen,
// the cursor and the exit code.
#include "screen/keyin.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "common.hpp"
#include "support/harness.hpp"

namespace {

using namespace test::ext;
// Runs scripted keys through keyin and checks what it leaves behind. Most tests are tables of Case
// rows handed to run, which lays out the screen and the buffer, queues the keys, calls keyin once
// and compares text, cells, cursor and exit code. The later tests call keyin directly, to look at
// the cursor between keys, at another window or at unusual starting texts. In the tables the exit
// column shows the editing position: the field starts at column 5, so 7 means two characters in.
constexpr int BS = key::Backspace;
constexpr int Enter = key::Enter;

// The values that Insert takes; the Ins key switches between them, and the mode outlasts a call.
constexpr char kInsert = 2, kOverwrite = 1;

struct Case {
    const char* what;
    // The size is the number of cells, the sign says where editing starts. Positive starts behind
    // the text, or on the last cell if the text fills the field; negative starts on the first
    // character.
    int width;
    const char* text;
    char mode;
    std::vector<int> script;
    const char* buffer;  // after the exit
    const char* field;   // the field's cells on the screen
    int col;             // the cursor's screen column on exit
    // 0 for Enter and Tab, 1 for Escape, 2 for Up, 3 for Down, 4 for Page Up and 5 for Page Down.
    char rtrn;
};

// Fields at (5, 3) of the whole screen, in attribute 14, with a mark in the
// cell right of the field and bytes behind the text that must not survive.
class Keyin : public test::ConsoleTest {
protected:
    static constexpr int kX = 5, kY = 3;
    // Larger than any field in the tables needs (8 cells and a terminator), so that bytes past the
    // field are left to watch.
    static constexpr std::size_t kBuf = 16;

    void run(const Case& c) {
        const int cells = c.width < 0 ? -c.width : c.width;
        con::window(1, 1, 80, 25);
        // The screen is cleared in attribute 7 and 14 is set only later, so a field cell found in
        // 14 was painted by keyin.
        con::textattr(7);
        con::clrscr();
        con::gotoxy(kX + cells, kY);
        con::putch('|');
        con::textattr(14);
        // The filling comes before the text, so 'z' bytes follow its terminator. With six cells
        // and "98", bytes 3 to 6 must have become NUL by the exit while 7 to 15 are still 'z'.
        std::memset(buf, 'z', kBuf);
        std::strcpy(buf, c.text);
        Insert = c.mode;
        for (int k : c.script) keys.keys({k});

        EXPECT_EQ(keyin(kX, kY, c.width, buf), c.rtrn) << c.what;
        // Bounded by the buffer, as a text that lost its terminator would otherwise be read past
        // the end.
        const std::size_t len = strnlen(buf, kBuf);
        ASSERT_LE(len, static_cast<std::size_t>(cells)) << c.what << ": the text outgrew the field";
        EXPECT_STREQ(buf, c.buffer) << c.what;
        EXPECT_EQ(row(kY, kX, kX + cells - 1), c.field) << c.what;
        EXPECT_EQ(screen.cursor_col(), c.col) << c.what;
        EXPECT_EQ(screen.cursor_row(), kY) << c.what;
        EXPECT_EQ(screen.cursor_shape(), con::NOCURSOR) << c.what;
        // A key left over would mean that keyin returned before the script's exit key.
        EXPECT_EQ(keys.remaining(), 0u) << c.what;
        EXPECT_EQ(ch(kX + cells, kY), '|') << c.what << ": written right of the field";
        for (std::size_t k = len; k <= static_cast<std::size_t>(cells); ++k)
            EXPECT_EQ(buf[k], '\0') << c.what << ": byte " << k;
        for (std::size_t k = static_cast<std::size_t>(cells) + 1; k < kBuf; ++k)
            EXPECT_EQ(buf[k], 'z') << c.what << ": byte " << k << " lies past the field";
        for (int col = kX; col < kX + cells; ++col) EXPECT_EQ(attr(col, kY), 14) << c.what;
    }

    char buf[kBuf];
};

// Typing never runs out of a full field: after 981234 the position stays on the last cell, so X
// replaces the 4 in either mode, and a further Y replaces the X.
TEST_F(Keyin, FillingASixWideField) {
    const Case cases[] = {
        {"98 then 1234", 6, "98", kInsert, {'1', '2', '3', '4', Enter}, "981234", "981234", 10, 0},
        {"one more, insert",
         6,
         "98",
         kInsert,
         {'1', '2', '3', '4', 'X', Enter},
         "98123X",
         "98123X",
         10,
         0},
        {"one more, overwrite",
         6,
         "98",
         kOverwrite,
         {'1', '2', '3', '4', 'X', Enter},
         "98123X",
         "98123X",
         10,
         0},
        {"two more",
         6,
         "98",
         kInsert,
         {'1', '2', '3', '4', 'X', 'Y', Enter},
         "98123Y",
         "98123Y",
         10,
         0},
        {"the start", 6, "98", kInsert, {Enter}, "98", "98    ", 7, 0},
        {"a full text", 6, "abcdef", kInsert, {Enter}, "abcdef", "abcdef", 10, 0},
    };
    for (const auto& c : cases) run(c);
}

// Home empties the field rather than just moving. Backspace takes the character before the
// position and Delete the one on it: in a full "abcdef" the position is on f, so Backspace removes
// e and steps back to column 9, while Delete removes f and stays at 10.
TEST_F(Keyin, MovingAndDeleting) {
    const Case cases[] = {
        {"Home clears", 6, "98", kInsert, {Home, '7', Enter}, "7", "7     ", 6, 0},
        {"Home at once", 6, "abc", kInsert, {Home, Enter}, "", "      ", 5, 0},
        {"Backspace, full", 6, "abcdef", kInsert, {BS, Enter}, "abcdf", "abcdf ", 9, 0},
        {"Delete, full", 6, "abcdef", kInsert, {Del, Enter}, "abcde", "abcde ", 10, 0},
        {"Backspace inside", 6, "abc", kInsert, {Left, BS, Enter}, "ac", "ac    ", 6, 0},
        {"Delete inside", -6, "abc", kInsert, {Del, Enter}, "bc", "bc    ", 5, 0},
        {"nothing at the first cell", -6, "abc", kInsert, {BS, Left, Enter}, "abc", "abc   ", 5, 0},
        {"nothing at the end",
         6,
         "ab",
         kInsert,
         {Right, Del, End, 'c', Enter},
         "abc",
         "abc   ",
         8,
         0},
        {"Right inside", -6, "abc", kInsert, {Right, 'X', Enter}, "aXbc", "aXbc  ", 7, 0},
        {"Right over the last", 6, "abcdef", kInsert, {Right, Enter}, "abcdef", "abcdef", 10, 0},
    };
    for (const auto& c : cases) run(c);
}

// Inserting into a full field pushes the last character out: two Lefts in "abcdef" reach d, and X
// gives "abcXde". Overwriting turns into appending at the end of the text, so "ab" becomes "aXYZ".
TEST_F(Keyin, InsertAndOverwrite) {
    const Case cases[] = {
        {"insert inside", 6, "ac", kInsert, {Left, 'b', Enter}, "abc", "abc   ", 7, 0},
        {"insert, full", 6, "abcdef", kInsert, {Left, Left, 'X', Enter}, "abcXde", "abcXde", 9, 0},
        {"overwrite, full",
         6,
         "abcdef",
         kOverwrite,
         {Left, Left, 'X', Enter},
         "abcXef",
         "abcXef",
         9,
         0},
        {"overwrite past the end",
         6,
         "ab",
         kOverwrite,
         {Left, 'X', 'Y', 'Z', Enter},
         "aXYZ",
         "aXYZ  ",
         9,
         0},
        {"negative width, insert", -6, "abc", kInsert, {'X', Enter}, "Xabc", "Xabc  ", 6, 0},
        {"negative width, overwrite", -6, "abc", kOverwrite, {'X', Enter}, "Xbc", "Xbc   ", 6, 0},
    };
    for (const auto& c : cases) run(c);
}

// Trailing blanks are cut from the buffer on exit, Escape included, but the cursor stays where
// typing left it: "AB" and two blanks end at column 9. Escape does not bring back the old text, so
// a caller who wants it must keep a copy.
TEST_F(Keyin, ExitCodesAndTrailingBlanks) {
    const Case cases[] = {
        {"Tab", 6, "98", kInsert, {key::Tab}, "98", "98    ", 7, 0},
        {"Escape keeps the edit", 6, "98", kInsert, {'x', key::Escape}, "98x", "98x   ", 8, 1},
        {"Up", 6, "98", kInsert, {Up}, "98", "98    ", 7, 2},
        {"Down", 6, "98", kInsert, {Down}, "98", "98    ", 7, 3},
        {"Page Up", 6, "98", kInsert, {PgUp}, "98", "98    ", 7, 4},
        {"Page Down", 6, "98", kInsert, {PgDn}, "98", "98    ", 7, 5},
        {"trailing blanks", 6, "", kInsert, {'A', 'B', ' ', ' ', Enter}, "AB", "AB    ", 9, 0},
        {"leading blanks", 6, "", kInsert, {' ', ' ', 'A', 'B', Enter}, "  AB", "  AB  ", 9, 0},
        {"only blanks", 6, "", kInsert, {' ', ' ', ' ', key::Escape}, "", "      ", 8, 1},
        {"inner blank", 6, "a b ", kInsert, {Enter}, "a b", "a b   ", 9, 0},
    };
    for (const auto& c : cases) run(c);
}

// The 'a' typed after the ignored codes must land right behind 98, which shows that they moved
// nothing. An extended key has to be ignored with both its codes, or the second could end up in
// the text.
TEST_F(Keyin, IgnoredKeys) {
    const Case cases[] = {
        {"codes 127-255 and controls",
         6,
         "98",
         kInsert,
         {0xE9, 0xB2, 0xFF, 0x80, 127, 1, 10, 31, 'a', Enter},
         "98a",
         "98a   ",
         8,
         0},
        {"other extended keys",
         6,
         "98",
         kInsert,
         {key::extended(key::scan::F1), End, key::extended(key::scan::F10), Enter},
         "98",
         "98    ",
         7,
         0},
    };
    for (const auto& c : cases) run(c);
}

// Where the keyboard types code page 437's letters (a UTF-8 locale), the
// codes 128-254 edit like any printable character; 255 stays ignored.
TEST_F(Keyin, CodePage437LettersWhereTheKeyboardTypesThem) {
    keys.cp437_letters = true;
    // Some literals are split after the escape because b and c are hex digits and would be read as
    // part of it. In the four-cell case 0xFE fills the last cell and 0x87 then replaces it there.
    const Case cases[] = {
        {"insert at the end",
         8,
         "Hern",
         kInsert,
         {0xA0, 'n', 'd', Enter},
         "Hern\xA0nd",
         "Hern\xA0nd ",
         12,
         0},
        {"overwrite",
         -6,
         "abc",
         kOverwrite,
         {0x82, Enter},
         "\x82"
         "bc",
         "\x82"
         "bc   ",
         6,
         0},
        {"insert into a full field",
         -4,
         "abcd",
         kInsert,
         {0x94, Enter},
         "\x94"
         "abc",
         "\x94"
         "abc",
         6,
         0},
        {"the last cell of a full field",
         4,
         "abc",
         kInsert,
         {0xFE, 0x87, Enter},
         "abc\x87",
         "abc\x87",
         8,
         0},
        {"255 and controls",
         6,
         "98",
         kInsert,
         {255, 127, 31, 0xE9, Enter},
         "98\xE9",
         "98\xE9   ",
         8,
         0},
    };
    for (const auto& c : cases) run(c);
}

TEST_F(Keyin, InsertKeyChangesTheCursorAtOnceAndTheModeCarriesOver) {
    char b[8] = "abc";
    Insert = 2;
    // With no key queued, the exception leaves keyin in the middle of its wait, the one moment
    // when the cursor is still shown; a normal return hides it.
    EXPECT_THROW(keyin(5, 3, -6, b), con::ScriptExhausted);
    EXPECT_EQ(screen.cursor_shape(), con::NORMALCURSOR);  // shown on entry in the mode's shape

    keys.keys({Ins});
    EXPECT_THROW(keyin(5, 3, -6, b), con::ScriptExhausted);
    EXPECT_EQ(Insert, 1);
    EXPECT_EQ(screen.cursor_shape(), con::SOLIDCURSOR);

    keys.keys({key::Enter});
    keyin(5, 3, -6, b);
    EXPECT_EQ(screen.cursor_shape(), con::NOCURSOR);
    EXPECT_THROW(keyin(5, 3, -6, b), con::ScriptExhausted);
    EXPECT_EQ(screen.cursor_shape(), con::SOLIDCURSOR);  // the next field starts in overwrite

    keys.keys({'X', key::Enter});
    keyin(5, 3, -6, b);
    EXPECT_STREQ(b, "Xbc");

    keys.keys({Ins});
    EXPECT_THROW(keyin(5, 3, -6, b), con::ScriptExhausted);
    EXPECT_EQ(Insert, 2);
    EXPECT_EQ(screen.cursor_shape(), con::NORMALCURSOR);
}

TEST_F(Keyin, PlacesTheFieldInTheCurrentWindow) {
    // The name field of the lookup: inner window columns 20-61 of row 14.
    con::window(20, 14, 61, 14);
    // The field starts at window column 13, which is screen column 20 + 13 - 1 = 32, and its 29
    // cells end at 60. Five characters put the cursor on screen column 37, window column 18. The
    // buffer holds exactly the 29 cells and the terminator.
    con::textattr(14);
    char name[30] = "ANNA";
    keys.keys({'B', key::Enter});
    EXPECT_EQ(keyin(13, 1, 29, name), 0);
    EXPECT_STREQ(name, "ANNAB");
    EXPECT_EQ(row(14, 32, 60), "ANNAB" + std::string(24, ' '));
    EXPECT_EQ(screen.cursor_col(), 37);
    EXPECT_EQ(getcurx(), 18);
}

// The text is cut before any edit, even if Enter is the first key, and the mark in column 11 shows
// that the surplus was not drawn either.
TEST_F(Keyin, ATextLongerThanTheFieldIsCutToIt) {
    char b[12] = "abcdefghij";
    con::gotoxy(11, 3);
    con::putch('|');
    keys.keys({key::Enter});
    EXPECT_EQ(keyin(5, 3, 6, b), 0);
    EXPECT_STREQ(b, "abcdef");
    EXPECT_EQ(row(3, 5, 11), "abcdef|");
    EXPECT_EQ(screen.cursor_col(), 10);
}

TEST_F(Keyin, ControlCodesInTheTextKeepTheEditingPositionInsideIt) {
    // 13 sends the cursor back to the window's first column, left of the field.
    char b[8] = "ab\rcd";
    // Column 1 taken as it is would give position 1 - 5 = -4, in front of the buffer. X goes in at
    // the first character instead, and the text then fills all six cells.
    keys.keys({'X', key::Enter});
    EXPECT_EQ(keyin(5, 3, 6, b), 0);
    EXPECT_STREQ(b, "Xab\rcd");
    EXPECT_EQ(b[6], '\0');
}

}  // namespace

// The list browser: the window, the rows shown, the bar's moves and what the
// caller's buffer holds when it closes.
#include "data_screens/view.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common.hpp"
#include "support/harness.hpp"

namespace {

using recwriter::person;

using namespace test::ext;

// Three digits with leading zeros make alphabetical order the same as numeric order up to 999: 7
// gives NAME007, which sorts before NAME010.
std::string name_of(int k) {
    char text[16];
    std::snprintf(text, sizeof text, "NAME%03d", k);
    return text;
}

// What the browser shows while it waits for a key.
struct Waiting {
    std::vector<std::string> rows;  // list rows 1..18, trailing blanks dropped
    std::vector<int> row_attr;      // attribute of each row's first list column
    int bar_row = 0;                // the row in attribute 125 across its width, 0 if none
    int cursor_col = 0;
    int cursor_row = 0;
    // The caller's buffer at that moment, up to its first NUL. It already follows the bar while
    // the browser waits, before a key closes the window.
    std::string word;
};

// A test writes and opens a file with names(), queues moves and a closing key, then calls
// viewname, which returns once a key closes the list. Each wait for a key adds a Waiting, so n
// moves and a closing key leave n + 1 of them, the first showing the list as it opened.
class ViewTest : public test::ConsoleTest {
protected:
    ViewTest() {
        keys.on_read = [this] { waiting.push_back(capture()); };
    }

    // A person file of NAME000.. in reverse record order, open as studptr.
    void names(int total) {
        std::vector<recwriter::Person> list;
        // Record order is the reverse of name order, so a browser that listed records as stored
        // would fail. With total 5, record 0 holds NAME004 and record 4 holds NAME000.
        for (int k = total - 1; k >= 0; --k) list.push_back(person({{"name", name_of(k)}}));
        make_files(list, {"TEXAS", "alaska", "Ohio"});
        ASSERT_TRUE(studptr.open(studfile));
    }

    // List row r lies on screen row r + 2, under the frame's top line. Mind the argument order:
    // row() takes the screen row first, attr() the column first.
    Waiting capture() const {
        Waiting w;
        for (int r = 1; r <= 18; ++r) {
            std::string text = row(r + 2, 3, last);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            w.rows.push_back(text);
            w.row_attr.push_back(attr(3, r + 2));
            // A row counts as the bar when every list column has attribute 125 (7 * 16 + 13,
            // colour 13 on colour 7). A bar painted over part of the width leaves bar_row at 0.
            bool inverted = true;
            for (int c = 3; c <= last; ++c) inverted = inverted && attr(c, r + 2) == 125;
            if (inverted) w.bar_row = r;
        }
        w.cursor_col = screen.cursor_col();
        w.cursor_row = screen.cursor_row();
        // The length is bounded by the buffer because some tests fill it with '#' and no NUL.
        w.word.assign(buffer, strnlen(buffer, sizeof buffer));
        return w;
    }

    // The rows of a list of NAME000.. from nstart, with the bar on curver.
    void expect_page(const Waiting& w, int total, int nstart, int curver) const {
        // With 5 entries from nstart 0, rows 1 to 5 hold NAME000 to NAME004 and rows 6 to 18 must
        // be blank in the window's own attribute 16.
        for (int r = 1; r <= 18; ++r) {
            const int k = nstart + r - 1;
            if (k < total) {
                EXPECT_EQ(w.rows[r - 1], name_of(k)) << "row " << r;
                EXPECT_EQ(w.row_attr[r - 1], r == curver ? 125 : 2) << "row " << r;
            } else {
                EXPECT_EQ(w.rows[r - 1], "") << "row " << r;
                EXPECT_EQ(w.row_attr[r - 1], 16) << "row " << r;
            }
        }
        EXPECT_EQ(w.bar_row, curver);
        EXPECT_EQ(w.cursor_col, 3);
        EXPECT_EQ(w.cursor_row, curver + 2);
        // nstart counts from 0 and curver from 1, hence the - 1: nstart 17 with the bar on row 18
        // is NAME034.
        EXPECT_EQ(w.word, name_of(nstart + curver - 1));
    }

    // The old text lets a test see that a browser which opened no window left the buffer alone.
    char buffer[40] = "OLD TEXT";
    int last = 33;  // the list's last screen column: len + 4
    std::vector<Waiting> waiting;
};

// A page is 17 entries, one less than the 18 rows, so one entry stays in view. Page Down puts the
// bar on the last filled row, Page Up on row 1. For 100 entries, PgDn, PgDn, Down, PgUp, Up takes
// nstart through 17, 34, 35, 18 and 17, ending with the bar on row 1.
TEST_F(ViewTest, MovesTheBarAndThePage) {
    struct Case {
        int total;
        std::vector<int> moves;
        // nstart is the entry on the first list row, counted from 0, and stops at total - 18: 52
        // entries end at 34, whose row 18 shows entry 51.
        int nstart;
        int curver;
    } cases[] = {
        {1, {}, 0, 1},
        {1, {Up, Down, PgUp}, 0, 1},
        {1, {PgDn}, 0, 1},
        {5, {}, 0, 1},
        {5, {PgDn}, 0, 5},
        {5, {PgDn, Down}, 0, 5},
        {5, {PgDn, PgUp}, 0, 1},
        {5, {Down, Down, Up}, 0, 2},
        {18, {PgDn}, 0, 18},
        {18, {PgDn, Down}, 0, 18},
        {19, std::vector<int>(17, Down), 0, 18},
        {19, std::vector<int>(18, Down), 1, 18},
        {19, std::vector<int>(19, Down), 1, 18},
        {19, {PgDn, Down}, 1, 18},
        {19, {PgDn, PgDn}, 1, 18},
        {19, {PgDn, PgUp}, 0, 1},
        {19, {PgDn, Up}, 1, 17},
        {51, {PgDn, PgDn}, 33, 18},
        {52, {PgDn, PgDn}, 34, 18},
        {100, {PgUp}, 0, 1},
        {100, {Down, Down, PgUp}, 0, 1},
        {100, {Up}, 0, 1},
        {100, {PgDn}, 17, 18},
        {100, {PgDn, Up}, 17, 17},
        {100, {PgDn, PgDn, Down}, 35, 18},
        {100, {PgDn, PgDn, Down, Up}, 35, 17},
        {100, {PgDn, PgDn, Down, PgUp, Up}, 17, 1},
        {100, {PgDn, PgUp, Down, Up, Up}, 0, 1},
        {100, {PgDn, PgDn, PgDn, PgDn, PgDn, Down}, 82, 18},
        {100, {PgDn, PgDn, PgDn, PgDn, PgDn, Up, PgDn}, 82, 18},
    };
    for (const auto& c : cases) {
        names(c.total);
        // The fixture lives through all the cases, so captures of the previous case must go before
        // the count below.
        waiting.clear();
        for (int k : c.moves) keys.keys({k});
        keys.keys({key::Enter});
        viewname(buffer);
        SCOPED_TRACE(::testing::Message() << c.total << " entries, " << c.moves.size() << " moves");
        ASSERT_EQ(waiting.size(), c.moves.size() + 1);
        expect_page(waiting.back(), c.total, c.nstart, c.curver);
        EXPECT_EQ(std::string(buffer), name_of(c.nstart + c.curver - 1));
        // names() opens studptr again for the next case, so it is closed here.
        studptr.close();
    }
}

// From the top of 100 entries Page Down goes 17, 34, 51, 68, then 82 and
// stays; Page Up from there goes 65, 48, 31, 14, 0.
// A wheel notch is one step of the bar; a click on a row with an entry takes
// it as Enter does, one beside the list or on a row without an entry nothing.
TEST_F(ViewTest, TheWheelAndClicks) {
    using namespace key::mouse;
    struct Case {
        const char* what;
        int total;
        // press() takes the screen column, then the screen row, so press(3, 7) is list row 5. A
        // script that ends in a click on an entry has no Enter behind it: the click itself must
        // close the list.
        std::vector<int> script;
        int nstart;
        int curver;
    } cases[] = {
        {"a notch down, one up, one down",
         30,
         {kWheelDown, kWheelUp, kWheelDown, key::Enter},
         0,
         2},
        {"a notch down on the last row scrolls by one", 40, {PgDn, kWheelDown, key::Enter}, 18, 18},
        {"a notch up at the top does nothing", 30, {kWheelUp, key::Enter}, 0, 1},
        {"a click on row 5", 30, {press(3, 7)}, 0, 5},
        {"a click on the last list column", 30, {Down, press(33, 20)}, 0, 18},
        {"a click on the scrolled page's first row", 30, {PgDn, press(10, 3)}, 12, 1},
        {"clicks beside the list, then Enter",
         30,
         {press(2, 7), press(34, 7), press(10, 2), press(10, 21), Down, key::Enter},
         0,
         2},
        {"a click below the last entry", 5, {press(10, 10), key::Enter}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        names(c.total);
        waiting.clear();
        for (int k : c.script) keys.keys({k});
        keys.on_read = [this] {
            EXPECT_TRUE(keys.mouse_wanted);
            waiting.push_back(capture());
        };
        viewname(buffer);
        // An ignored click that closed the list by mistake would leave the keys after it unread.
        EXPECT_EQ(keys.remaining(), 0u);
        EXPECT_EQ(std::string(buffer), name_of(c.nstart + c.curver - 1));
        studptr.close();
    }
}

TEST_F(ViewTest, PageMovesOverOneHundredEntries) {
    names(100);
    for (int i = 0; i < 6; ++i) keys.keys({PgDn});
    for (int i = 0; i < 5; ++i) keys.keys({PgUp});
    keys.keys({key::Escape});
    viewname(buffer);
    // One value for each of the 12 reads. The sixth Page Down finds the list already at its end,
    // 100 - 18 = 82; the last Page Up would pass the top from 14 and stops at 0.
    const int nstart[] = {0, 17, 34, 51, 68, 82, 82, 65, 48, 31, 14, 0};
    ASSERT_EQ(waiting.size(), std::size(nstart));
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "read " << i);
        // Reads 1 to 6 follow a Page Down and find the bar on row 18; the first read and those
        // after a Page Up find it on row 1.
        expect_page(waiting[i], 100, nstart[i], i == 0 || i > 6 ? 1 : 18);
    }
}

TEST_F(ViewTest, TheWindowAndItsColours) {
    names(3);
    keys.keys({key::Escape});
    // The checks run while the browser waits, since closing it puts the former screen back. They
    // replace the fixture's capture, so waiting stays empty here.
    keys.on_read = [this] {
        EXPECT_EQ(ch(2, 2), 201);
        EXPECT_EQ(ch(34, 2), 187);
        EXPECT_EQ(ch(2, 21), 200);
        EXPECT_EQ(ch(34, 21), 188);
        EXPECT_EQ(row(2, 3, 33), std::string(31, '\xcd'));  // no title on the top line
        EXPECT_EQ(row(21, 3, 33), std::string(31, '\xcd'));
        for (int r = 3; r <= 20; ++r) {
            EXPECT_EQ(ch(2, r), 186);
            EXPECT_EQ(ch(34, r), 186);
        }
        for (int c = 2; c <= 34; ++c) EXPECT_EQ(attr(c, 2), 22) << c;
        EXPECT_EQ(attr(34, 10), 22);
        EXPECT_EQ(attr(3, 6), 16);  // below the last entry the window's blue
        // The second entry's last column: the entry's colour fills the row to the frame, well past
        // the end of its name.
        EXPECT_EQ(attr(33, 4), 2);  // an entry's row in green on black
        EXPECT_EQ(attr(35, 3), 7);  // beside the window, untouched
        EXPECT_EQ(row(3, 3, 33), "NAME000" + std::string(24, ' '));
    };
    viewname(buffer);
}

// Escape is no way to cancel: like the other keys here it leaves the barred name in the buffer.
// Two Downs make that NAME002, which differs from the first entry and from the old text.
TEST_F(ViewTest, AnyOtherKeyClosesWithTheEntryUnderTheBar) {
    const int closing[] = {key::Enter,
                           key::Escape,
                           'x',
                           '7',
                           key::extended(key::scan::F1),
                           key::extended(key::scan::Home),
                           key::extended(key::scan::End),
                           key::extended(key::scan::Left),
                           key::extended(key::scan::Right),
                           key::extended(key::scan::Insert)};
    for (int k : closing) {
        names(30);
        // Cursor and attribute get values of their own before the snapshot, so the checks below
        // can tell restoring them from resetting them.
        con::gotoxy(5, 7);
        con::textattr(30);
        const auto before = snapshot();
        keys.keys({Down, Down, k});
        viewname(buffer);
        SCOPED_TRACE(::testing::Message() << "key " << k);
        EXPECT_EQ(std::string(buffer), "NAME002");
        EXPECT_EQ(keys.remaining(), 0u);
        EXPECT_TRUE(snapshot() == before);
        EXPECT_EQ(screen.cursor_col(), 5);
        EXPECT_EQ(screen.cursor_row(), 7);
        EXPECT_EQ(screen.attribute(), 30);
        studptr.close();
    }
}

// Exactly len + 1 bytes of the record land in the buffer: the name, its NUL,
// and as byte 29 the first byte of age; the rest of the buffer stays.
TEST_F(ViewTest, EscapeAtOnceLeavesTheFirstEntryAsRead) {
    make_files(
        {person({{"name", "ZOE"}, {"age", "31"}}), person({{"name", "ANNA"}, {"age", "42"}})}, {});
    ASSERT_TRUE(studptr.open(studfile));
    // With every byte set to '#', each byte the browser writes shows, NULs included.
    std::memset(buffer, '#', sizeof buffer);
    keys.keys({key::Escape});
    viewname(buffer);
    EXPECT_STREQ(buffer, "ANNA");
    // Bytes 5 to 28 are the rest of the name field, copied with its NULs; byte 29 is the 4 of age
    // 42.
    EXPECT_EQ(std::string(buffer + 5, 24), std::string(24, '\0'));
    EXPECT_EQ(buffer[29], '4');
    EXPECT_EQ(std::string(buffer + 30, 10), std::string(10, '#'));
}

TEST_F(ViewTest, ShowsTheOrderGiven) {
    names(5);
    // The numbers are records, and view keeps their order without sorting. In names(5) record 4 is
    // NAME000, record 0 NAME004 and record 2 NAME002, so Down lands on NAME004.
    int order[] = {4, 0, 2};
    keys.keys({Down, 'q'});
    view(buffer, order, 3, 'x', studptr);
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[1].rows[0], name_of(0));
    EXPECT_EQ(waiting[1].rows[1], name_of(4));
    EXPECT_EQ(waiting[1].rows[2], name_of(2));
    EXPECT_EQ(waiting[1].rows[3], "");
    EXPECT_EQ(std::string(buffer), name_of(4));
}

// The screen is on the terminal before the index is built under it.
TEST_F(ViewTest, ShowsTheScreenBeforeBuildingTheIndex) {
    // Notes at each show whether the window's top left corner, byte 201, is on the screen yet.
    struct Frames : con::ScriptedBackend {
        void show(const con::Screen& s) override { window.push_back(s.cell(2, 2).ch == 201); }
        std::vector<bool> window;
    } frames;
    names(40);
    frames.keys({key::Escape});
    con::attach(screen, frames);
    viewname(buffer);
    // The fixture's keyboard is attached again before frames goes out of scope.
    con::attach(screen, keys);
    // Exactly two shows: one without the window, then one with it.
    EXPECT_EQ(frames.window, (std::vector<bool>{false, true}));
}

TEST_F(ViewTest, NoPersonsNoWindow) {
    for (int count : {0, -1}) {
        names(2);
        // The file still holds two persons, so it is the count in totalstud that keeps the window
        // shut.
        totalstud = count;
        const auto before = snapshot();
        viewname(buffer);
        EXPECT_STREQ(buffer, "OLD TEXT") << count;
        EXPECT_EQ(keys.reads, 0) << count;
        EXPECT_TRUE(snapshot() == before) << count;
        studptr.close();
    }
    names(2);
    // view itself must also return at a count of 0, here with no order array to read.
    view(buffer, nullptr, 0, 'N', studptr);
    EXPECT_STREQ(buffer, "OLD TEXT");
    EXPECT_EQ(keys.reads, 0);
}

class ViewclassTest : public ViewTest {
protected:
    // The narrower list puts the frame's right side in column 26. The capture set up by the base
    // class reads last when it runs, so it sees this value.
    ViewclassTest() { last = 25; }
    // Takes the raw bytes of the file, so that a test can spoil them before they are written and
    // opened.
    void directories(const std::vector<unsigned char>& bytes) {
        dir.write("sub98.rec", bytes);
        std::strcpy(clsfile, "sub98.rec");
        ASSERT_TRUE(clsptr.open(clsfile));
    }
};

// The expected order ignores case: by byte values alaska would come after TEXAS. The 25-letter
// name checks where a row is cut off.
TEST_F(ViewclassTest, BrowsesDirectoryNamesInOrder) {
    directories(
        recwriter::directory_file({"TEXAS", "alaska", "ABCDEFGHIJKLMNOPQRSTUVWXY", "Ohio"}));
    std::memset(buffer, '#', sizeof buffer);
    keys.keys({Down, key::Enter});
    keys.on_read = [this] {
        waiting.push_back(capture());
        EXPECT_EQ(ch(2, 2), 201);
        EXPECT_EQ(ch(26, 21), 188);
        EXPECT_EQ(attr(26, 2), 22);
    };
    viewclass(buffer);
    ASSERT_EQ(waiting.size(), 2u);
    // 22 bytes of a longer name are shown, nothing after them.
    EXPECT_EQ(waiting[0].rows,
              (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRSTUV", "alaska", "Ohio", "TEXAS", "", "",
                                        "", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(waiting[1].bar_row, 2);
    EXPECT_EQ(waiting[1].row_attr[4], 16);
    EXPECT_EQ(std::string(buffer, 7), std::string("alaska\0", 7));
    // At most 22 bytes are copied, so the 18 from byte 22 to the buffer's end keep their '#'.
    EXPECT_EQ(std::string(buffer + 22, 18), std::string(18, '#'));
}

TEST_F(ViewclassTest, ACountOfNoDigitsShowsTheErrorAndNoWindow) {
    auto bytes = recwriter::directory_file({"TEXAS"});
    bytes[1] = 'x';
    directories(bytes);
    std::string message;
    // The message is read while it waits for its key, because the screen is restored afterwards.
    // Columns 22 to 45 are exactly its 24 characters.
    keys.on_read = [&] { message = row(12, 22, 45); };
    keys.keys({' '});
    const auto before = snapshot();
    viewclass(buffer);
    EXPECT_EQ(message, "Group record file error!");
    // The single read belongs to the message; a list opened after it would have asked for another
    // key.
    EXPECT_EQ(keys.reads, 1);
    EXPECT_STREQ(buffer, "OLD TEXT");
    EXPECT_TRUE(snapshot() == before);
}

// Unlike a count that cannot be read, an empty directory file is no error: viewclass returns
// without a message or a key.
TEST_F(ViewclassTest, NoDirectoriesNoWindow) {
    directories(recwriter::directory_file({}));
    const auto before = snapshot();
    viewclass(buffer);
    EXPECT_EQ(keys.reads, 0);
    EXPECT_STREQ(buffer, "OLD TEXT");
    EXPECT_TRUE(snapshot() == before);
}

}  // namespace

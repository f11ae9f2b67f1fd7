// The listing's entry window, its keys and its ways out.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "listing_fixture.hpp"

namespace {

using namespace listing_test;

// Columns 22 to 59 of row 12 are the 38 columns of the error box's message, which is why expected
// messages are padded to 38.
std::string error_text(const con::Screen& s) {
    return text(s, 12, 22, 59);
}
// The entry field is 22 columns wide, 39 to 60, and is read with its trailing blanks.
std::string field_text(const con::Screen& s) {
    return text(s, 14, 39, 60);
}
// s must not be longer than n: the subtraction is unsigned and would wrap round to a huge count.
std::string padded(const std::string& s, std::size_t n) {
    return s + std::string(n - s.size(), ' ');
}

TEST_F(ListingTest, EntryWindowFrameTitlePromptAndField) {
    make_files(oslo(1), {"OSLO"});
    kb.keys({key::Escape});
    clsrep();
    // The recorder keeps the screen before each key is taken, so the one Escape leaves one
    // picture, that of the window still open.
    ASSERT_EQ(kb.waits.size(), 1u);
    const con::Screen& s = kb.waits[0];
    // The frame is 44 columns wide: a corner, 10 bars, the title's 21 characters, 11 bars and a
    // corner.
    EXPECT_EQ(text(s, 13, 19, 62), std::string(1, '\xc9')
                                       .append(10, '\xcd')
                                       .append(" Press Page Down Key ")
                                       .append(11, '\xcd')
                                       .append("\xbb"));
    EXPECT_EQ(text(s, 14, 19, 62),
              std::string("\xba Search Directory :").append(23, ' ').append("\xba"));
    EXPECT_EQ(text(s, 15, 19, 19), "\xc8");
    // cell takes the column first and the row second, the reverse of text. Column 19 is the
    // frame's corner and column 30 the title's first character.
    EXPECT_EQ(s.cell(19, 13).attr, 118);
    EXPECT_EQ(s.cell(30, 13).attr, 112);
    EXPECT_EQ(s.cell(21, 14).attr, 112);
    // The field's own colour starts at column 39 and ends at 60; column 61, the blank before the
    // frame, is back in the window's colour.
    EXPECT_EQ(s.cell(39, 14).attr, 14);
    EXPECT_EQ(s.cell(60, 14).attr, 14);
    EXPECT_EQ(s.cell(61, 14).attr, 112);
}

TEST_F(ListingTest, EscapeInTheFieldReturnsWithNothingOpen) {
    make_files(oslo(1), {"OSLO"});
    // Taken before any key, to show that leaving by Escape puts back the screen the window
    // covered.
    const std::vector<con::Cell> before = snapshot();
    kb.type("OS");
    kb.keys({key::Escape});
    clsrep();
    EXPECT_EQ(kb.remaining(), 0u);
    EXPECT_FALSE(clsptr.is_open());
    EXPECT_FALSE(studptr.is_open());
    EXPECT_TRUE(snapshot() == before);
}

struct UnknownCase {
    const char* typed;
    const char* field;  // what the field holds after the error box
};
// GoogleTest finds this by the argument's type and uses it to print the case in messages.
void PrintTo(const UnknownCase& c, std::ostream* os) {
    *os << '"' << c.typed << '"';
}

class ListingUnknown : public ListingTest, public ::testing::WithParamInterface<UnknownCase> {};

// The name must be one of the directory file's: the error box, then the same field again.
TEST_P(ListingUnknown, NoSuchDirectoryThenTheFieldAgain) {
    // The 23-letter name is handed to make_files too, so its refusal comes from the field, which
    // cannot hold it whole.
    make_files(oslo(1), {"OSLO", "ABCDEFGHIJKLMNOPQRSTUVW"});
    const std::string typed = GetParam().typed;
    kb.type(typed);
    kb.keys({key::Enter, ' ', key::Escape});
    clsrep();
    // Each key read is one wait: the typed letters, then Enter, space and Escape. After the
    // letters, wait 0 is the full field, wait 1 the error box and wait 2 the field again.
    ASSERT_EQ(kb.waits.size(), typed.size() + 3);
    EXPECT_EQ(error_text(wait(typed.size(), 1)), padded("No Such Directory!", 38));
    EXPECT_EQ(field_text(wait(typed.size(), 2)), padded(GetParam().field, 22));
    EXPECT_FALSE(clsptr.is_open());
}

// In a full field the last place is overwritten: the 23rd letter, W, replaces V, leaving 22
// letters that match no directory. The empty name is refused in the same way.
INSTANTIATE_TEST_SUITE_P(Names, ListingUnknown,
                         ::testing::Values(UnknownCase{"NOWHERE", "NOWHERE"}, UnknownCase{"", ""},
                                           UnknownCase{"ABCDEFGHIJKLMNOPQRSTUVW",
                                                       "ABCDEFGHIJKLMNOPQRSTUW"}));

// The entry window is shown before the search runs, then the error box.
TEST_F(ListingTest, DirectoryWithNobodyIsNoSuchDirectory) {
    // EMPTY is in the directory file, but both persons are in OSLO, so the name is found and the
    // search for persons comes up with none.
    make_files(oslo(2), {"OSLO", "EMPTY"});
    const std::vector<con::Cell> before = snapshot();
    list("EMPTY", {' '});
    ASSERT_EQ(kb.waits.size(), 7u);
    EXPECT_EQ(error_text(wait(6, 0)), padded("No Such Directory!", 38));
    EXPECT_TRUE(snapshot() == before);
    const Recorder::Shown* first = nullptr;
    // Six reads are the five letters and Enter. The first screen shown at that count is the one
    // before the search; later ones at the same count may already carry the error box.
    for (const Recorder::Shown& s : kb.shown)
        if (s.reads == 6) {
            first = &s;
            break;
        }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(field_text(first->screen), padded("EMPTY", 22));
    EXPECT_EQ(error_text(first->screen).find("No Such"), std::string::npos);
}

struct BreakCase {
    int matches;
    std::vector<int> keys;  // after Enter
    std::string last_row5;  // row 5 at the last key read
};
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.matches << " matches, " << c.keys.size() << " keys";
}

class ListingBreaks : public ListingTest, public ::testing::WithParamInterface<BreakCase> {};

// Every key turns the page; an extended key's second code ends the next wait.
TEST_P(ListingBreaks, AnyKeyTurnsThePage) {
    make_files(oslo(GetParam().matches), {"OSLO"});
    kb.type("OSLO");
    kb.keys({key::Enter});
    // list() takes a brace list, which a vector cannot become, so the keys are fed one by one
    // here.
    for (int k : GetParam().keys) kb.keys({k});
    clsrep();
    EXPECT_EQ(kb.remaining(), 0u);
    // Four letters and Enter make five waits, and each later script key adds one. An extended key
    // counts once, though it yields two codes.
    ASSERT_EQ(kb.waits.size(), 5 + GetParam().keys.size());
    EXPECT_EQ(text(kb.waits.back(), 5), GetParam().last_row5);
    EXPECT_EQ(screen.mode(), con::C80);
}

// A page holds 23 persons, and a full last page is followed by one of empty rows. With 46, Down's
// first code turns page one and its second page two, so Escape is read on page three, whose first
// row is 47. With 24, Down's second code ends the closing wait without a read, so the last picture
// kept is still page one.
INSTANTIATE_TEST_SUITE_P(
    Keys, ListingBreaks,
    ::testing::Values(BreakCase{23, {key::Escape, key::Enter}, filler_row(24)},
                      BreakCase{46, {key::extended(key::scan::Down), key::Escape}, filler_row(47)},
                      BreakCase{24, {key::extended(key::scan::Down)}, entry_row(1, 1)},
                      // A wheel notch down is one key; up, and a click, nothing.
                      BreakCase{24,
                                {key::mouse::kWheelUp, key::mouse::press(10, 10),
                                 key::mouse::kWheelDown, key::mouse::kWheelDown},
                                entry_row(24, 24)}));

// The report's waits take the mouse; its entry field does not.
TEST_F(ListingTest, OnlyTheReportsWaitsTakeTheMouse) {
    // 24 persons make two pages, and so two waits in the report.
    make_files(oslo(24), {"OSLO"});
    std::vector<bool> wanted;
    kb.on_read = [this, &wanted] { wanted.push_back(kb.mouse_wanted); };
    list("OSLO", {' ', ' '});
    // The five false entries are the letters of OSLO and Enter, the two true ones the page break
    // and the closing line.
    EXPECT_EQ(wanted, (std::vector<bool>{false, false, false, false, false, true, true}));
}

TEST_F(ListingTest, ExtendedKeyAtTheClosingLineLeavesItsScanCode) {
    make_files(oslo(1), {"OSLO"});
    list("OSLO", {key::extended(key::scan::Down)});
    // The closing wait takes only the key's first code. The scan code is still pending, so getch
    // returns it without a new read, and the count stays at six: four letters, Enter and Down.
    EXPECT_EQ(con::getch(), key::scan::Down);
    EXPECT_EQ(kb.reads, 6);
}

TEST_F(ListingTest, UpDownAndPageUpKeepEditingTheField) {
    make_files(oslo(1), {"OSLO"});
    kb.type("OS");
    kb.keys({key::extended(key::scan::Up), key::extended(key::scan::Down),
             key::extended(key::scan::PageUp)});
    // Types only the rest of the name. That the heading reads OSLO shows the three keys neither
    // cleared the field nor moved the place of typing.
    list("LO", {' '});
    EXPECT_EQ(text(kb.waits.back(), 1, 1, 13), "SEARCH: OSLO ");
    EXPECT_EQ(text(kb.waits.back(), 5), entry_row(1, 1));
}

TEST_F(ListingTest, PageDownPicksFromTheDirectoryBrowser) {
    make_files(oslo(1), {"ZURICH", "OSLO"});
    // Enter takes the browser's first choice, OSLO, although ZURICH was given first. The Enter
    // that list() adds then submits the field so filled.
    kb.keys({key::extended(key::scan::PageDown), key::Enter});
    list("", {' '});
    EXPECT_EQ(text(kb.waits.back(), 1, 1, 13), "SEARCH: OSLO ");
    EXPECT_EQ(text(kb.waits.back(), 5), entry_row(1, 1));
}

TEST_F(ListingTest, MissingDirectoryFileReturnsWithoutAWindow) {
    make_files(oslo(1), {"OSLO"});
    // Removed after make_files, so only the directory file is absent and the persons are still
    // there.
    std::remove("sub98.rec");
    const std::vector<con::Cell> before = snapshot();
    kb.keys({' '});
    clsrep();
    ASSERT_EQ(kb.waits.size(), 1u);
    EXPECT_EQ(error_text(kb.waits[0]), padded("Cannot open directory record file!", 38));
    // 0xc9 is the corner of the entry window, so its absence shows that the error came before the
    // window was drawn.
    EXPECT_NE(kb.waits[0].cell(19, 13).ch, 0xc9);
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(ListingTest, MissingPersonFileReturnsAfterTheDirectory) {
    make_files(oslo(1), {"OSLO"});
    std::remove("mas98.rec");
    const std::vector<con::Cell> before = snapshot();
    list("OSLO", {' '});
    ASSERT_EQ(kb.waits.size(), 6u);
    // Five keys, OSLO and Enter, come before the error: the person file is missed only once a
    // directory has been entered, and the window is still on the screen behind the message.
    EXPECT_EQ(error_text(wait(5, 0)), padded("Cannot open Q.I.D record file!", 38));
    EXPECT_EQ(wait(5, 0).cell(19, 13).ch, 0xc9);
    EXPECT_TRUE(snapshot() == before);
}

}  // namespace

// The 50-row screen on a shorter display: its parts, their notes, a resize
// in the middle, and the window-size requests a change of mode makes.
#include "screen/console/parts.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "screen/console/conio.hpp"
#include "screen/console/scripted.hpp"

namespace {

std::string rows_of(const con::Part& p) {
    return std::to_string(p.first) + "-" + std::to_string(p.last);
}

// The parts a display of `rows` rows shows, one key each, until the key that
// is the screen's own.
std::vector<std::string> parts_on(int rows) {
    con::PartView view(50);
    std::vector<std::string> shown{rows_of(view.place(rows))};
    while (view.advance()) shown.push_back(rows_of(view.place(rows)));
    return shown;
}

struct PartsCase {
    int rows;
    std::vector<std::string> parts;
};
void PrintTo(const PartsCase& c, std::ostream* os) {
    *os << c.rows << " rows";
}

class PartsOfTheScreen : public ::testing::TestWithParam<PartsCase> {};

TEST_P(PartsOfTheScreen, RunDownToTheLastRow) {
    EXPECT_EQ(parts_on(GetParam().rows), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(DisplayRows, PartsOfTheScreen,
                         ::testing::Values(PartsCase{24, {"1-23", "24-46", "28-50"}},
                                           PartsCase{25, {"1-24", "25-48", "27-50"}},
                                           PartsCase{26, {"1-25", "26-50"}},
                                           PartsCase{49, {"1-48", "3-50"}}, PartsCase{50, {"1-50"}},
                                           PartsCase{60, {"1-50"}}));

TEST(PartsOfTheScreen, NotesNameTheRowsAndTheLastOneSaysNoMore) {
    con::PartView view(50);
    EXPECT_EQ(view.place(24).note, "rows 1-23 of 50 - any key: the rest");
    ASSERT_TRUE(view.advance());
    EXPECT_EQ(view.place(24).note, "rows 24-46 of 50 - any key: the rest");
    ASSERT_TRUE(view.advance());
    EXPECT_EQ(view.place(24).note, "rows 28-50 of 50");
    EXPECT_FALSE(view.whole());
    EXPECT_FALSE(view.advance());
    EXPECT_EQ(view.place(50).note, "");
}

TEST(PartsOfTheScreen, TwoRowsShowOneRowAPart) {
    EXPECT_EQ(parts_on(2).size(), 50u);
    EXPECT_EQ(parts_on(2).back(), "50-50");
}

TEST(PartsOfTheScreen, NeverPlacedIsTheWholeScreen) {
    con::PartView view(50);
    EXPECT_TRUE(view.whole());
    EXPECT_FALSE(view.advance());
}

struct ResizeCase {
    const char* what;
    int before;        // the display's rows at first
    int keys;          // keys read before the resize
    int after;         // its rows after
    const char* part;  // the part shown then
    bool more;         // whether a key then shows another part
};
void PrintTo(const ResizeCase& c, std::ostream* os) {
    *os << c.what;
}

class PartsResized : public ::testing::TestWithParam<ResizeCase> {};

// Shown rows count as seen: the new height goes on from the first row not
// yet shown, and a display that holds the screen shows all of it.
TEST_P(PartsResized, GoOnFromTheFirstRowNotSeen) {
    const ResizeCase& c = GetParam();
    con::PartView view(50);
    view.place(c.before);
    for (int k = 0; k < c.keys; ++k) ASSERT_TRUE(view.advance());
    view.place(c.before);
    EXPECT_EQ(rows_of(view.place(c.after)), c.part);
    EXPECT_EQ(view.whole(), c.after >= 50);
    EXPECT_EQ(view.advance(), c.more);
}

INSTANTIATE_TEST_SUITE_P(
    Resizes, PartsResized,
    ::testing::Values(ResizeCase{"grown whole on the first part", 24, 0, 50, "1-50", false},
                      ResizeCase{"grown whole on the second part", 24, 1, 50, "1-50", false},
                      ResizeCase{"grown taller but short", 24, 0, 30, "22-50", false},
                      ResizeCase{"grown by one row", 24, 0, 25, "24-47", true},
                      ResizeCase{"shrunk", 40, 0, 24, "28-50", false},
                      ResizeCase{"shrunk after a whole page", 50, 0, 24, "28-50", false},
                      ResizeCase{"same rows again", 24, 1, 24, "24-46", true}));

// A scripted display that records the window-size requests.
class SizeRecorder : public con::ScriptedBackend {
public:
    void screen_rows(int rows) override { asked.push_back(rows); }
    std::vector<int> asked;
};

TEST(ScreenRows, OnlyARealChangeOfModeIsTold) {
    con::Screen screen;
    SizeRecorder display;
    con::attach(screen, display);
    con::textmode(con::C80);
    con::textmode(con::C4350);
    con::textmode(con::C4350);
    con::textmode(con::C80);
    EXPECT_EQ(display.asked, (std::vector<int>{50, 25}));
}

}  // namespace

// The listing's report on a display shorter than its 50 rows: every page in
// parts, every key there taken whole, and a resize in the middle of a page.
#include <ostream>
#include <string>
#include <vector>

#include "listing_fixture.hpp"

namespace {

using namespace listing_test;

constexpr int kDown = key::extended(key::scan::Down);
constexpr std::size_t kTyped = 5;  // "OSLO" and Enter

// The parts of one page on a display of `rows` rows, as "first-last".
std::vector<std::string> page_parts(int rows) {
    return rows == 24 ? std::vector<std::string>{"1-23", "24-46", "28-50"}
                      : std::vector<std::string>{"1-24", "25-48", "27-50"};
}

struct ShortCase {
    int rows;
    int matches;
    int pages;
    int key;
};
void PrintTo(const ShortCase& c, std::ostream* os) {
    *os << c.matches << " matches at " << c.rows << " rows, key " << c.key;
}

class ListingInParts : public ListingTest, public ::testing::WithParamInterface<ShortCase> {};

// Each key shows the next part, the last part's key turns the page, and what
// the parts showed holds every entry in the report's order.
TEST_P(ListingInParts, EveryEntryIsShownInOrderAndEachKeyOnlyMovesOn) {
    const ShortCase& c = GetParam();
    kb.rows = c.rows;
    make_files(oslo(c.matches), {"OSLO"});
    const std::vector<std::string> parts = page_parts(c.rows);
    kb.type("OSLO");
    kb.keys({key::Enter});
    for (std::size_t k = 0; k < parts.size() * static_cast<std::size_t>(c.pages); ++k)
        kb.keys({c.key});
    kb.keys({'x'});
    clsrep();
    EXPECT_EQ(screen.mode(), con::C80);
    ASSERT_EQ(kb.waits.size(), kTyped + parts.size() * static_cast<std::size_t>(c.pages));
    EXPECT_EQ(con::getch(), 'x') << "a key was left over";
    kb.waits.pop_back();

    std::vector<std::string> shown_rows;
    for (std::size_t w = kTyped; w < kb.waits.size(); ++w) {
        const con::Part& part = kb.parts[w];
        const std::string& expected = parts[(w - kTyped) % parts.size()];
        EXPECT_EQ(std::to_string(part.first) + "-" + std::to_string(part.last), expected);
        const bool last = (w - kTyped) % parts.size() == parts.size() - 1;
        EXPECT_EQ(part.note, "rows " + expected + " of 50" + (last ? "" : " - any key: the rest"));
        for (int r = part.first; r <= part.last; ++r) shown_rows.push_back(text(kb.waits[w], r));
    }
    int next = 1;
    for (const std::string& row : shown_rows)
        if (next <= c.matches && row == entry_row(next, next)) ++next;
    EXPECT_EQ(next, c.matches + 1) << "entry " << next << " was never shown in its turn";
    EXPECT_EQ(shown_rows.back(), kClosing);
}

INSTANTIATE_TEST_SUITE_P(OnePageFullPageSeveralPages, ListingInParts,
                         ::testing::Values(ShortCase{24, 1, 1, ' '}, ShortCase{25, 1, 1, kDown},
                                           ShortCase{24, 23, 2, key::Enter},
                                           ShortCase{25, 23, 2, ' '},
                                           ShortCase{25, 24, 2, key::Escape},
                                           ShortCase{24, 47, 3, kDown}));

// Grown to 50 rows on the second part: the page is shown whole and its key
// turns it; from then on every wait is as at 50 rows, where an extended key
// ends two of them.
TEST_F(ListingTest, GrownWholeInTheMiddleOfAPageThenWaitsAsAt50Rows) {
    kb.rows = 24;
    kb.on_read = [this] {
        if (kb.reads == static_cast<int>(kTyped) + 1) kb.rows = 50;
    };
    make_files(oslo(24), {"OSLO"});
    list("OSLO", {' ', ' ', kDown});
    ASSERT_EQ(kb.waits.size(), kTyped + 3);
    EXPECT_EQ(kb.parts[kTyped].note, "rows 1-23 of 50 - any key: the rest");
    EXPECT_EQ(kb.parts[kTyped + 1].first, 1);
    EXPECT_EQ(kb.parts[kTyped + 1].last, 50);
    EXPECT_EQ(kb.parts[kTyped + 1].note, "");
    EXPECT_EQ(text(kb.waits[kTyped + 1], 49), entry_row(23, 23));
    EXPECT_EQ(text(kb.waits[kTyped + 2], 5), entry_row(24, 24));
    EXPECT_EQ(con::getch(), key::scan::Down);
}

// The reader's own key at a page wait takes both codes of an extended key
// on a short display, so no page goes by unseen.
TEST_F(ListingTest, ExtendedKeysOnAShortDisplaySkipNoPart) {
    kb.rows = 24;
    make_files(oslo(24), {"OSLO"});
    list("OSLO", {kDown, kDown, kDown, kDown, kDown, kDown});
    ASSERT_EQ(kb.waits.size(), kTyped + 6);
    EXPECT_EQ(text(kb.waits[kTyped + 3], 5), entry_row(24, 24));
    EXPECT_EQ(text(kb.waits.back(), 50), kClosing);
}

// A wheel notch down moves on by one part, as a key does.
TEST_F(ListingTest, TheWheelMovesOnAPartAtATime) {
    kb.rows = 24;
    make_files(oslo(24), {"OSLO"});
    const int notch = key::mouse::kWheelDown;
    list("OSLO", {notch, notch, notch, notch, notch, notch});
    ASSERT_EQ(kb.waits.size(), kTyped + 6);
    EXPECT_EQ(kb.parts[kTyped + 1].first, 24);
    EXPECT_EQ(text(kb.waits[kTyped + 3], 5), entry_row(24, 24));
    EXPECT_EQ(text(kb.waits.back(), 50), kClosing);
}

// Only what is shown differs: every wait of a page on 24 rows holds the very
// cells, characters and attributes, that its wait holds at 50 rows.
TEST_F(ListingTest, TheCellsOfEveryPageAreThoseOf50Rows) {
    make_files(oslo(24), {"OSLO"});
    list("OSLO", {' ', ' '});
    const std::vector<con::Screen> at50(kb.waits.begin() + kTyped, kb.waits.end());
    ASSERT_EQ(at50.size(), 2u);
    kb.waits.clear();
    kb.rows = 24;
    list("OSLO", {' ', ' ', ' ', ' ', ' ', ' '});
    ASSERT_EQ(kb.waits.size(), kTyped + 6);
    for (std::size_t w = 0; w < 6; ++w) {
        const con::Screen& shown = kb.waits[kTyped + w];
        const con::Screen& whole = at50[w / 3];
        ASSERT_EQ(shown.rows(), 50);
        for (int r = 1; r <= 50; ++r)
            for (int c = 1; c <= con::kCols; ++c)
                ASSERT_EQ(shown.cell(c, r), whole.cell(c, r))
                    << "wait " << w << ", column " << c << " of row " << r;
    }
}

}  // namespace

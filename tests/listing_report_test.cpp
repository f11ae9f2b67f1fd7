// The listing's 80 x 50 report: pages, rows, numbers and colours.
#include <ostream>
#include <string>
#include <vector>

#include "listing_fixture.hpp"
#include "screen/winclass.hpp"

namespace {

using namespace listing_test;

const std::string kOsloTitle =
    "SEARCH: OSLO                                   QUORVALENT  INFORMATION  LISTING ";

// Rows 1-4 of every page.
void expect_header(const con::Screen& s) {
    EXPECT_EQ(s.rows(), 50);
    EXPECT_EQ(text(s, 1), kOsloTitle);
    EXPECT_EQ(text(s, 2), kBlank);
    EXPECT_EQ(text(s, 3), kHeadings);
    EXPECT_EQ(text(s, 4), kSeparator);
}

// A page whose first row is number first, with `entries` persons of oslo()
// and then filler rows; a last page ends with the closing line.
void expect_page(const con::Screen& s, int first, int entries, bool last) {
    expect_header(s);
    // Rows 5 to 50 hold 23 pairs of text and separator. The last page gives up the pair on rows 49
    // and 50 to the blank and closing lines, so its 22nd pair ends on row 48.
    const int rows = last ? 22 : 23;
    for (int j = 0; j < rows; ++j) {
        const int n = first + j;
        // Filler rows go on with the numbering, so a number on the page depends on its place and
        // not on whether a person is there.
        EXPECT_EQ(text(s, 5 + 2 * j), j < entries ? entry_row(n, n) : filler_row(n)) << n;
        EXPECT_EQ(text(s, 6 + 2 * j), kSeparator) << n;
    }
    if (last) {
        EXPECT_EQ(text(s, 49), kBlank);
        EXPECT_EQ(text(s, 50), kClosing);
    }
}

struct PageCase {
    int matches;
    int pages;
    int last_entries;  // persons on the last page
};
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.matches << " matches";
}

class ListingPages : public ListingTest, public ::testing::WithParamInterface<PageCase> {};

// Full pages keep their header and the separator on row 50 while they wait.
TEST_P(ListingPages, FillsPagesThenFillerRowsAndTheClosingLine) {
    const PageCase& c = GetParam();
    make_files(oslo(c.matches), {"OSLO"});
    std::vector<int> page_keys(static_cast<std::size_t>(c.pages), ' ');
    kb.type("OSLO");
    kb.keys({key::Enter});
    for (int k : page_keys) kb.keys({k});
    clsrep();
    // Five waits for the typed name plus one per page; a page that waited twice, or not at all,
    // would change the sum.
    ASSERT_EQ(kb.waits.size(), 5u + static_cast<std::size_t>(c.pages));
    for (int p = 0; p < c.pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const bool last = p == c.pages - 1;
        // Numbering runs on across full pages of 23: the second page, p = 1, starts at 24.
        expect_page(wait(5, static_cast<std::size_t>(p)), 23 * p + 1, last ? c.last_entries : 23,
                    last);
    }
}

// The edges of the last page's 22 places: 22 matches still fit beside the closing line, while 23
// fill a whole page and force a second one that holds fillers 24 to 45 and no person.
INSTANTIATE_TEST_SUITE_P(MatchCounts, ListingPages,
                         ::testing::Values(PageCase{1, 1, 1}, PageCase{22, 1, 22},
                                           PageCase{23, 2, 0}, PageCase{24, 2, 1}));

TEST_F(ListingTest, ColoursOfThePage) {
    make_files(oslo(1), {"OSLO"});
    list("OSLO", {' '});
    const con::Screen& s = wait(5, 0);
    struct At {
        int col, row;
        unsigned char attr;
    };
    // Header rows 1 to 4 carry 10 and the rows below carry 11. The closing line's 26 stops at
    // column 79, so column 80 of row 50 still has 11.
    const At cells[] = {{1, 1, 10},  {9, 1, 10},   {48, 1, 10},  {1, 2, 10}, {1, 3, 10},
                        {34, 3, 10}, {1, 4, 10},   {2, 4, 10},   {1, 5, 11}, {6, 5, 11},
                        {59, 5, 11}, {80, 6, 11},  {1, 8, 11},   {4, 9, 11}, {1, 48, 11},
                        {1, 50, 26}, {79, 50, 26}, {80, 50, 11}, {1, 49, 11}};
    for (const At& a : cells) EXPECT_EQ(s.cell(a.col, a.row).attr, a.attr) << a.col << "," << a.row;
}

TEST_F(ListingTest, PersonWithTheNameInStateAndCityIsListedTwice) {
    recwriter::Person twice = oslo_person(1);
    twice[rec::STATE] = "OSLO";
    make_files({twice, oslo_person(2)}, {"OSLO"});
    list("OSLO", {' '});
    const con::Screen& s = wait(5, 0);
    // The first argument is the entry's number and the second the person: person 1 takes numbers 1
    // and 2, which moves person 2 to number 3.
    EXPECT_EQ(text(s, 5), entry_row(1, 1));
    EXPECT_EQ(text(s, 7), entry_row(2, 1));
    EXPECT_EQ(text(s, 9), entry_row(3, 2));
    EXPECT_EQ(text(s, 11), filler_row(4));
}

// Only a-z fold: the typed lower-case name finds upper- and mixed-case slices.
TEST_F(ListingTest, LowerCaseNameFindsEveryCaseInAnySlice) {
    // The city is blanked before the field is set, so the value stands in one slice even when that
    // field is the city itself.
    auto p = [](int k, rec::FieldId field, const char* value) {
        recwriter::Person one = oslo_person(k);
        one[rec::CITY] = "";
        one[field] = value;
        return one;
    };
    // The file order is 4, 2, 5, 1, 3, 6, so rows in the order 1 to 4 show sorting by name. Person
    // 5 has a longer city and person 6 an accented byte in place of the A; neither may match.
    make_files(
        {p(4, rec::RACE, "PARIS"), p(2, rec::STATE, "Paris"), p(5, rec::CITY, "PARISX"),
         p(1, rec::CITY, "PARIS"), p(3, rec::OCCUPATION, "pArIs"), p(6, rec::CITY, "P\x8eRIS")},
        {"PARIS"});
    list("paris", {' '});
    const con::Screen& s = wait(6, 0);
    EXPECT_EQ(text(s, 1, 1, 14), "SEARCH: paris ");
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(text(s, 3 + 2 * k, 1, 10), format("|%3d|P%04d", k, k));
    EXPECT_EQ(text(s, 13), filler_row(5));
}

TEST_F(ListingTest, DirectoryNamedLikeAnIdentifierListsThatPerson) {
    // AMY comes first in the file and in the alphabet and differs in the identifier's last letter,
    // so a loose comparison would put her on row 5.
    make_files({recwriter::person({{"idno", "98ABCE"}, {"name", "AMY"}}),
                recwriter::person({{"idno", "98ABCD"}, {"name", "ZED"}})},
               {"98ABCD"});
    list("98abcd", {' '});
    const con::Screen& s = wait(7, 0);
    EXPECT_EQ(text(s, 5, 1, 40), "|  1|ZED                        |98ABCD|");
    EXPECT_EQ(text(s, 7), filler_row(2));
}

// 1000 persons: page 44 holds numbers 990 to 1000 and fillers to 1011.
TEST_F(ListingTest, FourDigitNumberStartsOverTheLeftBar) {
    make_files(oslo(1000), {"OSLO"});
    std::vector<int> page_keys(44, ' ');
    kb.type("OSLO");
    kb.keys({key::Enter});
    for (int k : page_keys) kb.keys({k});
    clsrep();
    ASSERT_EQ(kb.waits.size(), 5u + 44u);
    // 43 full pages hold 43 * 23 = 989 entries, so the last of them stands on row 49 of page 43.
    EXPECT_EQ(text(wait(5, 42), 49), entry_row(989, 989));
    const con::Screen& s = wait(5, 43);
    EXPECT_EQ(text(s, 5), entry_row(990, 990));
    EXPECT_EQ(text(s, 23), entry_row(999, 999));
    // Number 990 is on row 5, so 1000 is ten pairs lower on row 25. Its first digit replaces the
    // bar in column 1, and the columns after the name's start are those of any other person.
    EXPECT_EQ(text(s, 25), "1000|P1000" + entry_row(0, 0).substr(10));
    EXPECT_EQ(text(s, 27), "1001|" + kSeparator.substr(5));
    EXPECT_EQ(text(s, 47), "1011|" + kSeparator.substr(5));
    EXPECT_EQ(text(s, 50), kClosing);
}

TEST_F(ListingTest, LeavesTheMainScreenAsItWas) {
    make_files(oslo(23), {"OSLO"});
    WinClass mainwin(1, 1, 80, 24, 30, 14, "");
    mainwin.open();
    con::gotoxy(8, 2);
    con::cputs("MAIN SCREEN");
    // The colour is changed after the text is drawn, so the current attribute has to be restored
    // by itself and can't be inferred from the cells.
    con::textcolor(11);
    con::gotoxy(3, 5);
    const std::vector<con::Cell> before = snapshot();
    con::text_info ti_before{};
    con::gettextinfo(&ti_before);

    // 23 matches need two pages, hence two keys; the screen is compared after a report that also
    // turned a page.
    list("OSLO", {' ', ' '});

    EXPECT_EQ(screen.mode(), con::C80);
    EXPECT_EQ(screen.rows(), 25);
    EXPECT_TRUE(snapshot() == before);
    con::text_info ti{};
    con::gettextinfo(&ti);
    EXPECT_EQ(std::vector<int>({ti.winleft, ti.wintop, ti.winright, ti.winbottom, ti.attribute,
                                ti.curx, ti.cury}),
              std::vector<int>({ti_before.winleft, ti_before.wintop, ti_before.winright,
                                ti_before.winbottom, ti_before.attribute, ti_before.curx,
                                ti_before.cury}));
    EXPECT_EQ(screen.cursor_shape(), con::NOCURSOR);
    // Output past the last cell scrolls again.
    con::window(1, 1, 80, 25);
    // The x is written on row 25 and the scroll carries it up to row 24; with scrolling still off
    // it would not be found there.
    con::gotoxy(80, 25);
    con::putch('x');
    EXPECT_EQ(ch(80, 24), 'x');
}

}  // namespace

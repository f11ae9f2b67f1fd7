// The listing-order screen: both pages row by row, and the screen given back.
#include "shell/submenu1.hpp"

#include <string>
#include <vector>

#include "support/harness.hpp"

namespace {

// 76 cells is the full width inside the frame, screen columns 3 to 78. The byte C4 is the single
// horizontal line of code page 437, which the pictures below show as ─.
const std::string kRule(76, '\xC4');

// The two pages over a cleared light grey screen. Colours: the frame light
// blue (B), its title light cyan (C), the running text light green (G) or
// white (W), the lines brown (b), the order form light grey (g); a blank
// cell is '.', as the colour of a blank on black does not show.
const test::Legend kColours{{{'g', 7}, {'B', 9}, {'G', 10}, {'C', 11}, {'W', 15}, {'b', 6}}, true};
// One string per screen row and one character per cell, 25 rows of 80. The string at index i is
// screen row i + 1, so inner row r of the fixture is at index r + 1: the title, inner row 1, is at
// index 2. The frame characters are multi-byte here, so a byte offset into a string is not a
// screen column.
const std::vector<std::string> kPageOne = {
    "                                                                                ",
    " ╔═════════════════════════════<< REGISTRATION >>═════════════════════════════╗ ",
    " ║          E A S Y  Q U O R V A L E N T  L I B R A R Y  S Y S T E M          ║ ",
    " ║                                                                            ║ ",
    " ║       Profiles of people who want to be found, published every year        ║ ",
    " ║               Look someone up, or be the one others look up                ║ ",
    " ║────────────────────────────────────────────────────────────────────────────║ ",
    " ║ For a listing fee of only 25 Quorvalent crowns your own profile goes into  ║ ",
    " ║ the next yearly issue of the directory, and every copy of the program      ║ ",
    " ║ carries it to readers world-wide.                                          ║ ",
    " ║                                                                            ║ ",
    " ║ The program is free. The latest copy, with the newest directory files, can ║ ",
    " ║ always be downloaded from www.marvessa.example.                            ║ ",
    " ║                                                                            ║ ",
    " ║ If you like it, please pass copies on to your friends: the more readers,   ║ ",
    " ║ the more people your profile will reach.                                   ║ ",
    " ║────────────────────────────────────────────────────────────────────────────║ ",
    " ║                            Marvessa                                        ║ ",
    " ║                            12 Lantern Row, Suite 4                         ║ ",
    " ║                            Port Elwen 30417                                ║ ",
    " ║                            Quorvalent Isles                                ║ ",
    " ║                            www.marvessa.example                            ║ ",
    " ╚════════════════════════════════════════════════════════════════════════════╝ ",
    "                                                                                ",
    "                                                                                ",
};
// The letters lie cell for cell under kPageOne, so a change of wording there moves the dots here
// too. The blanks inside the title show this: "<< REGISTRATION >>" becomes CC.CCCCCCCCCCCC.CC.
const std::vector<std::string> kPageOneColours = {
    "................................................................................",
    ".BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBCC.CCCCCCCCCCCC.CCBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.",
    ".B..........G.G.G.G..G.G.G.G.G.G.G.G.G.G..G.G.G.G.G.G.G..G.G.G.G.G.G..........B.",
    ".B............................................................................B.",
    ".B.......WWWWWWWW.WW.WWWWWW.WWW.WWWW.WW.WW.WWWWWW.WWWWWWWWW.WWWWW.WWWW........B.",
    ".B...............WWWW.WWWWWWW.WWW.WW.WW.WWW.WWW.WWWWWW.WWWW.WW................B.",
    ".BbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbB.",
    ".B.GGG.G.GGGGGGG.GGG.GG.GGGG.GG.GGGGGGGGGG.GGGGGG.GGGG.GGG.GGGGGGG.GGGG.GGGG..B.",
    ".B.GGG.GGGG.GGGGGG.GGGGG.GG.GGG.GGGGGGGGGG.GGG.GGGGG.GGGG.GG.GGG.GGGGGGG......B.",
    ".B.GGGGGGG.GG.GG.GGGGGGG.GGGGGGGGGGG..........................................B.",
    ".B............................................................................B.",
    ".B.GGG.GGGGGGG.GG.GGGGG.GGG.GGGGGG.GGGGG.GGGG.GGG.GGGGGG.GGGGGGGGG.GGGGGG.GGG.B.",
    ".B.GGGGGG.GG.GGGGGGGGGG.GGGG.GGGGGGGGGGGGGGGGGGGGG............................B.",
    ".B............................................................................B.",
    ".B.GG.GGG.GGGG.GGG.GGGGGG.GGGG.GGGGGG.GG.GG.GGGG.GGGGGGGG.GGG.GGGG.GGGGGGGG...B.",
    ".B.GGG.GGGG.GGGGGG.GGGG.GGGGGGG.GGGG.GGGGGG...................................B.",
    ".BbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbB.",
    ".B............................GGGGGGGG........................................B.",
    ".B............................GG.GGGGGGG.GGGG.GGGGG.G.........................B.",
    ".B............................GGGG.GGGGG.GGGGG................................B.",
    ".B............................GGGGGGGGGG.GGGGG................................B.",
    ".B............................WWWWWWWWWWWWWWWWWWWW............................B.",
    ".BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.",
    "................................................................................",
    "................................................................................",
};
// The same layout as kPageOne, with the address one row lower: it starts at index 19 here and at
// index 18 there.
const std::vector<std::string> kPageTwo = {
    "                                                                                ",
    " ╔═════════════════════════════<< REGISTRATION >>═════════════════════════════╗ ",
    " ║                                                                            ║ ",
    " ║ Please list my personal ad in the program. I enclose the listing fee of 25 ║ ",
    " ║ Quorvalent crowns, paid by money order to Marvessa.                        ║ ",
    " ║                                                                            ║ ",
    " ║         NAME :                        AGE :                SEX :           ║ ",
    " ║         RACE :                                                             ║ ",
    " ║        D.O.B :                     HEIGHT :    CM       WEIGHT :    KG     ║ ",
    " ║      COUNTRY :                                                             ║ ",
    " ║    CITY/TOWN :                 OCCUPATION :                                ║ ",
    " ║      ADDRESS :                                                             ║ ",
    " ║       E-MAIL :                    ICQ NO# :                                ║ ",
    " ║       README : (Not more than 50 words)                                    ║ ",
    " ║                                                                            ║ ",
    " ║ Remarks: readers in the Quorvalent Isles pay in crowns, all others in US$. ║ ",
    " ║                                                                            ║ ",
    " ║────────────────────────────────────────────────────────────────────────────║ ",
    " ║                Submit to : Marvessa                                        ║ ",
    " ║                            12 Lantern Row, Suite 4                         ║ ",
    " ║                            Port Elwen 30417                                ║ ",
    " ║                            Quorvalent Isles                                ║ ",
    " ╚════════════════════════════════════════════════════════════════════════════╝ ",
    "                                                                                ",
    "                                                                                ",
};
// Cell for cell under kPageTwo. Only the form's labels, units and the README hint show as g; the
// empty places to fill in are blanks and so stay dots, whatever their attribute.
const std::vector<std::string> kPageTwoColours = {
    "................................................................................",
    ".BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBCC.CCCCCCCCCCCC.CCBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.",
    ".B............................................................................B.",
    ".B.GGGGGG.GGGG.GG.GGGGGGGG.GG.GG.GGG.GGGGGGGG.G.GGGGGGG.GGG.GGGGGGG.GGG.GG.GG.B.",
    ".B.GGGGGGGGGG.GGGGGGG.GGGG.GG.GGGGG.GGGGG.GG.GGGGGGGGG........................B.",
    ".B............................................................................B.",
    ".B.........gggg.g........................ggg.g................ggg.g...........B.",
    ".B.........gggg.g.............................................................B.",
    ".B........ggggg.g.....................gggggg.g....gg.......gggggg.g....gg.....B.",
    ".B......ggggggg.g.............................................................B.",
    ".B....ggggggggg.g.................gggggggggg.g................................B.",
    ".B......ggggggg.g.............................................................B.",
    ".B.......gggggg.g....................ggg.ggg.g................................B.",
    ".B.......gggggg.g.gggg.gggg.gggg.gg.gggggg....................................B.",
    ".B............................................................................B.",
    ".B.WWWWWWWW.WWWWWWW.WW.WWW.WWWWWWWWWW.WWWWW.WWW.WW.WWWWWWW.WWW.WWWWWW.WW.WWWW.B.",
    ".B............................................................................B.",
    ".BbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbB.",
    ".B................GGGGGG.GG.G.GGGGGGGG........................................B.",
    ".B............................GG.GGGGGGG.GGGG.GGGGG.G.........................B.",
    ".B............................GGGG.GGGGG.GGGGG................................B.",
    ".B............................GGGGGGGGGG.GGGGG................................B.",
    ".BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.",
    "................................................................................",
    "................................................................................",
};

// Runs submenu1 on a scripted keyboard and reads the result back from the screen. The helpers
// count in inner rows, 1 to 20, which are screen rows 3 to 22 between the top border on row 2 and
// the bottom one on row 23. A test first calls page or fill, then looks at the cells; the readers
// see whatever the last run left there.
class Registration : public test::ConsoleTest {
protected:
    // Something in every cell, so that restoring shows.
    void fill() {
        // The window, colour and cursor get values that are easy to tell from defaults, because
        // TheSecondKeyGivesTheScreenBack compares them one by one afterwards. The cursor comes
        // last, as its position counts from the window's corner.
        fill_screen();
        con::window(10, 4, 50, 20);
        con::textattr(30);
        con::gotoxy(3, 2);
    }
    // Shows the page that the script leads to and stops at the next key.
    void page(const std::vector<int>& codes) {
        // submenu1 draws a page and then asks for a key; when the script has none left, the
        // exception leaves it there with the page still on the screen. No codes therefore stop at
        // page 1 and one code at page 2. A submenu1 that returned without asking for a further key
        // would fail here.
        for (int k : codes) keys.keys({k});
        EXPECT_THROW(submenu1(), con::ScriptExhausted);
    }
    // Row r of the inner window (screen columns 3-78, row r + 2).
    std::string inner(int r) const { return row(r + 2, 3, 78); }
    // The text of inner row r without the blanks after it.
    std::string text(int r) const {
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string
        // goes and the result is empty. Tests for blank rows rely on this. On a row filled to its
        // end the position equals the size and nothing is erased.
        std::string s = inner(r);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    // The text must not be longer than 76, since the unsigned subtraction would wrap to a huge
    // count. A text of 36 characters, such as the indented name, gets 40 blanks.
    static std::string padded(const std::string& s) { return s + std::string(76 - s.size(), ' '); }
    // Every non-blank cell of inner row r has the attribute a.
    void expect_colour(int r, int a) const {
        // The loop runs over screen columns, unlike the string indexes of inner. A row with no
        // text passes without a single comparison, so a caller has to check separately that
        // something is there.
        for (int c = 3; c <= 78; ++c) {
            if (ch(c, r + 2) != ' ') {
                EXPECT_EQ(attr(c, r + 2), a) << "inner row " << r << " col " << c;
            }
        }
    }
    // A row of running text of ours: there, in colour a, within 75 columns.
    void expect_prose(int r, int a) const {
        // This check must stay with the colour check, which a blank row would pass. The wording
        // itself is compared only in BothPagesAsPictures.
        EXPECT_FALSE(text(r).empty()) << "inner row " << r;
        EXPECT_LE(text(r).size(), 75u) << "inner row " << r;
        expect_colour(r, a);
    }
    // Three rows from first on, each indented by 28 blanks, so that the text starts at index 28,
    // screen column 31. That lines up with the name in the row above on both pages.
    void expect_address(int first, int a) const {
        for (int r = first; r < first + 3; ++r) {
            EXPECT_EQ(inner(r).substr(0, 28), std::string(28, ' ')) << "inner row " << r;
            EXPECT_NE(inner(r)[28], ' ') << "inner row " << r;
            expect_colour(r, a);
        }
    }
};

TEST_F(Registration, TheFrame) {
    page({});
    // The top border fills columns 2 to 79: 1 + 29 + 18 + 29 + 1 = 78 cells. The title thus starts
    // at column 2 + 1 + 29 = 32, where its colour is checked below.
    EXPECT_EQ(row(2, 2, 79), "\xC9" + std::string(29, '\xCD') + "<< REGISTRATION >>" +
                                 std::string(29, '\xCD') + "\xBB");
    EXPECT_EQ(row(23, 2, 79), "\xC8" + std::string(76, '\xCD') + "\xBC");
    EXPECT_EQ(attr(2, 2), 9);
    EXPECT_EQ(attr(79, 12), 9);
    EXPECT_EQ(attr(32, 2), 11);
}

// Page 1 passes the inner window's last row by one: it stands scrolled up
// a row, its empty first row gone.
TEST_F(Registration, TheAnnouncement) {
    page({});
    EXPECT_EQ(inner(1),
              padded("          E A S Y  Q U O R V A L E N T  L I B R A R Y  S Y S T E M"));
    expect_colour(1, 10);
    EXPECT_EQ(inner(2), std::string(76, ' '));
    // expect_colour skips blanks, so the attributes of this blank row, inner row 2, are read
    // directly.
    for (int c = 3; c <= 77; ++c) EXPECT_EQ(attr(c, 4), 10);
    for (int r : {3, 4}) {
        const std::string s = text(r);
        const std::size_t lead = s.find_first_not_of(' ');
        // A blank row has no first character; stopping here keeps npos out of the arithmetic
        // below.
        ASSERT_NE(lead, std::string::npos) << "slogan " << r;
        // s still has its leading blanks, so this is what remains to the right within 75 columns.
        // The first slogan has 7 blanks and 61 characters: 75 - 68 = 7, equal to its lead. An odd
        // remainder cannot be split evenly, hence the allowed difference of 1. The larger value
        // comes first in the subtraction because both are unsigned.
        const std::size_t trail = 75 - s.size();
        EXPECT_LE(lead > trail ? lead - trail : trail - lead, 1u) << "slogan " << r << " centred";
        expect_colour(r, 15);
    }
    for (int r : {5, 15}) {
        EXPECT_EQ(inner(r), kRule) << "rule at inner row " << r;
        EXPECT_EQ(attr(3, r + 2), 6);
        EXPECT_EQ(attr(78, r + 2), 6);
    }
    for (int r : {6, 7, 8, 10, 11, 13, 14}) expect_prose(r, 10);
    for (int r : {9, 12}) EXPECT_EQ(text(r), "") << "inner row " << r;
    EXPECT_EQ(inner(16), padded("                            Marvessa"));
    expect_colour(16, 10);
    expect_address(17, 10);
    EXPECT_EQ(inner(20).substr(0, 28), std::string(28, ' '));
    // This row shares the address's indent but is white, so expect_address, which takes one colour
    // for its three rows, stops at row 19.
    expect_prose(20, 15);
    EXPECT_EQ(keys.reads, 0);
}

TEST_F(Registration, TheOrderForm) {
    page({'x'});
    // The trailing blanks matter. padded evens out the lengths for the text comparison, but the
    // colour loop below runs to the end of each string as written.
    const char* form[] = {
        "         NAME :                        AGE :                SEX :        ",
        "         RACE :        ",
        "        D.O.B :                     HEIGHT :    CM       WEIGHT :    KG ",
        "      COUNTRY : ",
        "    CITY/TOWN :                 OCCUPATION : ",
        "      ADDRESS :",
        "       E-MAIL :                    ICQ NO# :",
        "       README : (Not more than 50 words) ",
    };
    EXPECT_EQ(text(1), "");
    expect_prose(2, 10);
    expect_prose(3, 10);
    EXPECT_EQ(text(4), "");
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(inner(5 + i), padded(form[i])) << "form row " << i;
        // Blanks are checked here too, unlike in expect_colour. The ADDRESS row has 15 characters,
        // so columns 3 to 17 must be light grey; the row is 5 + i inside the frame, 7 + i on the
        // screen.
        for (std::size_t c = 0; c < std::string(form[i]).size(); ++c)
            EXPECT_EQ(attr(static_cast<int>(c) + 3, 7 + i), 7) << "form row " << i;
    }
    EXPECT_EQ(text(13), "");
    expect_prose(14, 15);
    EXPECT_EQ(text(15), "");
    EXPECT_EQ(inner(16), kRule);
    EXPECT_EQ(attr(3, 18), 6);
    // 16 blanks and the 12 characters of "Submit to : " put the name at index 28, in line with the
    // address below.
    EXPECT_EQ(inner(17), padded("                Submit to : Marvessa"));
    expect_colour(17, 10);
    expect_address(18, 10);
}

// Compares whole screens, including the wording and the cells outside the frame that the other
// tests leave out. Each call of page starts submenu1 anew, so page 1 must be compared before the
// second call draws over it.
TEST_F(Registration, BothPagesAsPictures) {
    page({});
    EXPECT_TRUE(test::same_picture(kPageOne, test::picture(screen)));
    EXPECT_TRUE(test::same_picture(kPageOneColours, test::colours(screen, kColours)));
    page({'x'});
    EXPECT_TRUE(test::same_picture(kPageTwo, test::picture(screen)));
    EXPECT_TRUE(test::same_picture(kPageTwoColours, test::colours(screen, kColours)));
}

TEST_F(Registration, BothPagesCarryTheSameAddress) {
    page({});
    // Copies of the rows, taken before the second run replaces them on the screen.
    const std::vector<std::string> first = {inner(17), inner(18), inner(19)};
    page({'x'});
    EXPECT_EQ((std::vector<std::string>{inner(18), inner(19), inner(20)}), first);
}

TEST_F(Registration, TheSecondKeyGivesTheScreenBack) {
    // The last script has a single entry and still has to end both pages: by the conio convention
    // an extended key is read as two codes, a zero and then the scan code.
    const std::vector<std::vector<int>> scripts = {
        {'a', 'b'}, {key::Enter, key::Escape}, {key::extended(key::scan::Down)}};
    for (const auto& s : scripts) {
        // Every round needs a fresh start, since submenu1 leaves the attribute at 14 rather than
        // the 30 set here. The snapshot has to come after the fill and before the call.
        fill();
        const auto before = snapshot();
        for (int k : s) keys.keys({k});
        submenu1();
        EXPECT_TRUE(snapshot() == before);
        con::text_info ti;
        screen.gettextinfo(&ti);
        EXPECT_EQ(ti.winleft, 10);
        EXPECT_EQ(ti.wintop, 4);
        EXPECT_EQ(ti.winright, 50);
        EXPECT_EQ(ti.winbottom, 20);
        // 30 is 1 * 16 + 14, yellow on blue, so clearing the background leaves 14. A starting
        // colour on black would not show this step.
        EXPECT_EQ(ti.attribute, 14);  // 30 with the background set to 0 before the window opened
        EXPECT_EQ(ti.curx, 3);
        EXPECT_EQ(ti.cury, 2);
        // A return after the first key would leave a code unread, and asking for one more would
        // have thrown, so the script is used up exactly.
        EXPECT_EQ(keys.remaining(), 0u);
    }
}

}  // namespace

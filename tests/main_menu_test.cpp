// The main menu and the quit dialog, run over the main screen until the
// program waits for a key past its script or ends through the closing screen.
#include "shell/main_menu.hpp"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common.hpp"
#include "data/journal.hpp"
#include "shell/startup.hpp"
#include "support/harness.hpp"

namespace {

using namespace test::ext;
constexpr int Enter = key::Enter;
constexpr int Esc = key::Escape;

using Script = std::vector<int>;

// The main screen with the main menu over it, waiting for its first key: the
// main screen yellow on blue with its texts in light cyan (c) and white (w),
// the menu light green on black in a brown frame, the bar (R) on entry 1.
const std::vector<std::string> kMainScreen = {
    "╔══════════════════════════════════════════════════════════════════════════════╗",
    "║                                                                              ║",
    "║         E A S Y   Q U O R V A L E N T   L I B R A R Y   S Y S T E M          ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                       ╔═════<< Easy Marvessa  >>═════╗                       ║",
    "║                       ║1. Search person record       ║                       ║",
    "║                       ║2. Search directory record    ║                       ║",
    "║                       ║3. Registration               ║                       ║",
    "║                       ║4. Quit                       ║                       ║",
    "║                       ╚══════════════════════════════╝                       ║",
    "║                       ENTER  Continue      ESC  Return                       ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║──────────────────────────────────────────────────────────────────────────────║",
    "║                        This Software Is Designed By :                        ║",
    "║                               M A R V E S S A                                ║",
    "║──────────────────────────────────────────────────────────────────────────────║",
    "║        Profiles of people who want to be found, published every year.        ║",
    "║──────────────────────────────────────────────────────────────────────────────║",
    "║ Easy Quorvalent Library System                                  Version 3.01 ║",
    "╚══════════════════════════════════════════════════════════════════════════════╝",
    "                                                                                ",
};
const test::Legend kMainColours{
    {{'y', 30}, {'c', 27}, {'w', 31}, {'b', 6}, {'G', 10}, {'R', 117}, {'g', 7}}};
const std::vector<std::string> kMainScreenColours = {
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyybbbbbbGGGGGGGGGGGGGGGGGGGGbbbbbbyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyybRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRbyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyybGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGbyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyybGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGbyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyybGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGbyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyybbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyywwwwwwwwyyyyyyyyyyywwwwwwyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyccccccccccccccccccccccccccccccyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyycccccccccccccccccccccyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yywwwwwwwwwwwwwwwwwwwwwwwwwwwwwwyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyywwwwwwwwwwwwyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
};

// A picture with its rows from `first` (1-based) on replaced by `rows`.
std::vector<std::string> with_rows(std::vector<std::string> picture, std::size_t first,
                                   const std::vector<std::string>& rows) {
    std::copy(rows.begin(), rows.end(), picture.begin() + static_cast<long>(first - 1));
    return picture;
}

// The error box of a person file that cannot be opened over the main menu
// (its bottom frame and the key legend), yellow on red (e).
const std::vector<std::string> kPersonsRefused =
    with_rows(kMainScreen, 11,
              {"║                   ╔═══════════════!ERROR!════════════════╗                   ║",
               "║                   ║Cannot open Q.I.D record file!        ║                   ║",
               "║                   ╚══════════════════════════════════════╝                   ║"});
const std::vector<std::string> kPersonsRefusedColours =
    with_rows(kMainScreenColours, 11,
              {"yyyyyyyyyyyyyyyyyyyyeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeyyyyyyyyyyyyyyyyyyyy",
               "yyyyyyyyyyyyyyyyyyyyeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeyyyyyyyyyyyyyyyyyyyy",
               "yyyyyyyyyyyyyyyyyyyyeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeyyyyyyyyyyyyyyyyyyyy"});

Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class MainMenu : public test::ConsoleTest {
protected:
    MainMenu() {
        make_files({recwriter::person({{"idno", "980001"}, {"name", "ANNA"}})}, {"ATLANTIS"});
    }

    // A fresh main screen; returns it as drawn, before the menu.
    std::vector<con::Cell> fresh() {
        con::window(1, 1, 80, 25);
        con::textattr(7);
        con::clrscr();
        main_screen();
        return snapshot();
    }
    void script(const Script& codes) {
        for (int k : codes) keys.keys({k});
    }
    // The screen when the program waits for the key after the script.
    std::vector<con::Cell> waiting(const Script& codes) {
        fresh();
        script(codes);
        EXPECT_THROW(main_menu(), con::ScriptExhausted);
        return snapshot();
    }
    // The exit status when the script ends the program, -1 if it does not.
    int exit_status(const Script& codes) {
        fresh();
        script(codes);
        try {
            main_menu();
        } catch (const ExitCalled& e) {
            return e.status;
        } catch (const con::ScriptExhausted&) {
        }
        return -1;
    }
    // The row (7-10) of the main menu's bar, 0 if none or more than one.
    int bar_row() const {
        int found = 0;
        for (int r = 7; r <= 10; ++r) {
            bool on = true;
            for (int c = 26; c <= 55; ++c) on = on && attr(c, r) == 117;
            if (on) found = found ? -1 : r;
        }
        return found < 0 ? 0 : found;
    }
};

TEST_F(MainMenu, DrawsItsWindowOverTheMainScreen) {
    const auto before = fresh();
    script({});
    EXPECT_THROW(main_menu(), con::ScriptExhausted);
    const std::string d = "\xCD\xCD\xCD\xCD\xCD";
    EXPECT_EQ(row(6, 25, 56), "\xC9" + d + "<< Easy Marvessa  >>" + d + "\xBB");
    EXPECT_EQ(row(11, 25, 56), "\xC8" + std::string(30, '\xCD') + "\xBC");
    const char* items[] = {"1. Search person record", "2. Search directory record",
                           "3. Registration", "4. Quit"};
    for (int i = 0; i < 4; ++i) {
        std::string expected = items[i];
        expected.resize(30, ' ');
        EXPECT_EQ(row(7 + i, 25, 56), "\xBA" + expected + "\xBA");
        EXPECT_EQ(attr(25, 7 + i), 6);
        EXPECT_EQ(attr(56, 7 + i), 6);
    }
    EXPECT_EQ(attr(25, 6), 6);
    EXPECT_EQ(attr(31, 6), 10);  // the title in the window's colour
    EXPECT_EQ(attr(26, 8), 10);
    EXPECT_EQ(bar_row(), 7);
    const auto after = snapshot();
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            if (c >= 25 && c <= 56 && r >= 6 && r <= 11) continue;
            EXPECT_TRUE(after[(r - 1) * 80 + c - 1] == before[(r - 1) * 80 + c - 1])
                << "cell " << c << "," << r;
        }
}

TEST_F(MainMenu, TheMainScreenWithItsMenuAsAPicture) {
    waiting({});
    EXPECT_TRUE(test::same_picture(kMainScreen, test::picture(screen)));
    EXPECT_TRUE(test::same_picture(kMainScreenColours, test::colours(screen, kMainColours)));
}

TEST_F(MainMenu, ArrowsOnlyMoveTheBar) {
    const struct {
        Script script;
        int bar;
    } cases[] = {
        {{}, 7},
        {{Down}, 8},
        {{Down, Down}, 9},
        {{Down, Down, Down}, 10},
        {{Down, Down, Down, Down}, 10},
        {{Up}, 7},
        {{Down, Down, Up}, 8},
    };
    for (const auto& c : cases) {
        waiting(c.script);
        EXPECT_EQ(bar_row(), c.bar) << c.bar;
        EXPECT_NE(row(12, 39, 42), "QUIT");
    }
}

// Each entry runs its feature at once (its hot key, or Enter on its row);
// the feature gives the screen back and the bar stays on the entry.
TEST_F(MainMenu, EntriesRunTheirFeatureAndComeBack) {
    const struct {
        const char* what;
        Script choose, leave, same_bar;
    } cases[] = {
        {"1", {Down, '1'}, {Esc}, {}},
        {"2", {'2'}, {Esc}, {Down}},
        {"3", {'3'}, {'a', 'b'}, {Down, Down}},
        {"Enter on 2", {Down, Enter}, {Esc}, {Down}},
        {"Enter on 3", {Down, Down, Enter}, {Enter, Enter}, {Down, Down}},
    };
    for (const auto& c : cases) {
        const auto menu_only = waiting(c.same_bar);
        EXPECT_FALSE(waiting(c.choose) == menu_only) << c.what << ": no feature on the screen";
        EXPECT_TRUE(waiting(c.choose + c.leave) == menu_only) << c.what;
    }
}

// While a journal of the pair's replacement is pending, a feature's open is
// refused with the error box of a file that cannot be opened, and the main
// menu comes back as it was. (A build cut short while the listing's
// directory is being chosen is not seen by that listing: its person file was
// opened with the directory file; the edition tests show that.)
TEST_F(MainMenu, APendingJournalRefusesAFeaturesOpenAndGoesBack) {
    const struct {
        const char* what;
        Script choose, same_bar;
        const char* box;
        const std::vector<std::string>* picture;  // the whole screen, text and colours
    } cases[] = {
        {"the card", {'1'}, {}, "Cannot open Q.I.D record file!", &kPersonsRefused},
        {"the listing", {'2'}, {Down}, "Cannot open directory record file!", nullptr},
    };
    test::Legend legend = kMainColours;
    legend.letters.push_back({'e', 78});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(rec::kJournalName);
        const auto menu_only = waiting(c.same_bar);
        std::ofstream(rec::kJournalName, std::ios::binary)
            << test::journal_of({"mas98.rec", "sub98.rec"});
        const int bells = keys.bells;
        waiting(c.choose);
        EXPECT_EQ(keys.bells, bells + 1);
        EXPECT_EQ(row(12, 22, 21 + static_cast<int>(std::strlen(c.box))), c.box);
        if (c.picture) {
            EXPECT_TRUE(test::same_picture(*c.picture, test::picture(screen)));
            EXPECT_TRUE(test::same_picture(kPersonsRefusedColours, test::colours(screen, legend)));
        }
        EXPECT_TRUE(waiting(c.choose + Script{' '}) == menu_only);
        EXPECT_FALSE(studptr.is_open());
        EXPECT_FALSE(clsptr.is_open());
    }
}

TEST_F(MainMenu, RegistrationIsEntryThree) {
    waiting({'3'});
    EXPECT_EQ(row(2, 32, 49), "<< REGISTRATION >>");
}

TEST_F(MainMenu, FourAndEscapeOpenTheQuitDialogOnYes) {
    const struct {
        Script script;
        int bar;
    } cases[] = {{{'4'}, 10}, {{Esc}, 7}, {{Down, Esc}, 8}, {{Down, Down, Down, Enter}, 10}};
    for (const auto& c : cases) {
        waiting(c.script);
        EXPECT_EQ(row(12, 36, 45), "\xC9\xCD\xCDQUIT\xCD\xCD\xBB");
        EXPECT_EQ(row(13, 37, 44), "Yes     ");
        EXPECT_EQ(row(14, 37, 44), "No      ");
        for (int col = 37; col <= 44; ++col) {
            EXPECT_EQ(attr(col, 13), 114) << col;  // 13 inverted: the bar on Yes
            EXPECT_EQ(attr(col, 14), 13) << col;
        }
        EXPECT_EQ(attr(36, 13), 6);
        EXPECT_EQ(bar_row(), c.bar);
    }
}

TEST_F(MainMenu, DecliningReturnsWithTheBarWhereItWas) {
    const Script answers[] = {{'N'}, {'n'}, {Esc}, {Down, Enter}, {Down, Up, Down, 'n'}};
    const auto menu_on_3 = waiting({Down, Down});
    const auto menu_on_4 = waiting({Down, Down, Down});
    for (const auto& a : answers) {
        EXPECT_TRUE(waiting(Script{Down, Down, Esc} + a) == menu_on_3);
        EXPECT_TRUE(waiting(Script{'4'} + a) == menu_on_4);
    }
}

TEST_F(MainMenu, ConfirmingEndsThroughTheClosingScreen) {
    const Script answers[] = {{Enter}, {'Y'}, {'y'}, {Down, Up, Enter}};
    for (const auto& a : answers) {
        EXPECT_EQ(exit_status(Script{Esc} + a), 0);
        EXPECT_EQ(keys.remaining(), 0u);
        EXPECT_EQ(row(8, 16, 64), "Q U O R V A L E N T   L I B R A R Y   S Y S T E M");
        EXPECT_EQ(exit_status(Script{Down, '4'} + a), 0);
    }
}

}  // namespace

// Start-up: the title screen, the argument, the header check, the main
// screen and the closing screen.
#include "shell/startup.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "common.hpp"
#include "data/journal.hpp"
#include "eqls_rec/program.hpp"
#include "support/harness.hpp"

namespace {

using recwriter::person;

// Drives the program's start-up in-process and checks what a user would see and what the exit
// reports. A test writes files into the temporary current folder, queues the keys and calls run(),
// which passes the arguments to start() and turns the ExitCalled thrown at the end into a status
// and `message`. On the way the keyboard's on_read hook copies the live screen into `seen`, so
// earlier screens are checked there and the closing screen on the live `screen`. Queue the keys
// before run(), and clear `seen` between runs in one test, because run() only appends to it.
class Startup : public test::ConsoleTest {
protected:
    // Runs the program with these arguments until it ends; the screens seen
    // at each key read are kept in `seen`.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "eqls");
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change after this loop. The
        // program name is already in front: {"98"} gives argc 2, with a null pointer after the
        // last argument as for a real main.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // A hook set by the test beforehand is kept. The one set here also stays after run()
        // returns, so a later run in the same test uses it again.
        if (!keys.on_read) keys.on_read = [this] { seen.push_back(screen); };
        try {
            start(static_cast<int>(args.size()), argv.data());
        } catch (const ExitCalled& e) {
            message = e.message;
            return e.status;
        }
        // Reached only if start() comes back without exiting. The -1 matches no status the tests
        // expect, so the caller's comparison fails as well.
        ADD_FAILURE() << "start returned";
        return -1;
    }
    // Screens count from 0, in the order of key reads, while rows and columns count from 1. A
    // screen that was never recorded makes at() throw, which fails the test instead of reading
    // past the end.
    std::string seen_row(std::size_t screen_no, int r, int from, int to) const {
        return test::text(seen.at(screen_no), r, from, to);
    }
    // Takes the column before the row, the other way round from seen_row.
    unsigned char seen_attr(std::size_t screen_no, int c, int r) const {
        return seen.at(screen_no).cell(c, r).attr;
    }
    // Looks at the live screen, so it belongs after run(). No key is read on the closing screen:
    // the refused starts record exactly two screens, the title and the error box.
    void expect_closing_screen() {
        EXPECT_EQ(row(8, 16, 64), "Q U O R V A L E N T   L I B R A R Y   S Y S T E M");
        EXPECT_EQ(row(12, 34, 45), "Version 3.01");
        EXPECT_EQ(row(14, 1, 80), std::string(80, '\xC4'));
        EXPECT_EQ(row(17, 1, 80), std::string(80, '\xC4'));
        // Attribute 10 is light green on black and 7 light grey on black, so the colour has to
        // stop somewhere between the lower rule and row 20.
        EXPECT_EQ(attr(16, 8), 10);
        EXPECT_EQ(attr(80, 17), 10);
        EXPECT_EQ(attr(1, 20), 7);
        // The cursor is left at the start of the row just below the lower rule, in its normal
        // shape.
        EXPECT_EQ(screen.cursor_col(), 1);
        EXPECT_EQ(screen.cursor_row(), 18);
        EXPECT_EQ(screen.cursor_shape(), con::NORMALCURSOR);
    }
    // The person file's absolute path, as a failed start names it.
    std::string person_file(const std::string& name) const {
        // Resolves the folder and not the file, because canonical() fails on a path that does not
        // exist and one test names a missing file. Resolving also matters where the temporary
        // folder is reached through a link.
        return std::filesystem::canonical(dir.path()).string() + "/" + name;
    }
    std::vector<con::Screen> seen;
    std::string message;  // what the exit would write on standard error
};

TEST_F(Startup, TitleScreen) {
    keys.keys({' ', ' ', ' '});  // title, then the two pages of the listing-order screen
    EXPECT_EQ(run({}), 0);
    // Stops the test here if nothing was recorded, since the checks below read screen 0.
    ASSERT_GE(seen.size(), 1u);
    EXPECT_EQ(seen_row(0, 11, 16, 64), "Q U O R V A L E N T   L I B R A R Y   S Y S T E M");
    EXPECT_EQ(seen_row(0, 15, 26, 54), "This Software Is Designed By:");
    EXPECT_EQ(seen_row(0, 21, 18, 62), std::string(45, '\xC4'));
    EXPECT_EQ(seen_row(0, 23, 18, 62), std::string(45, '\xC4'));
    // The logo is held to its place and its character, not to its exact shape: columns 25 to 57
    // hold only shade blocks and spaces, with at least one block in each row. The margins of 24
    // and 23 columns fill up the 80 and must be blank.
    for (int r = 5; r <= 9; ++r) {
        const std::string logo = seen_row(0, r, 25, 57);
        EXPECT_EQ(logo.find_first_not_of(std::string("\xB2 ")), std::string::npos) << r;
        EXPECT_NE(logo.find('\xB2'), std::string::npos) << r;
        EXPECT_EQ(seen_row(0, r, 1, 24), std::string(24, ' '));
        EXPECT_EQ(seen_row(0, r, 58, 80), std::string(23, ' '));
    }
    // Pairs are column, then row. The first is spelt std::pair so that the element type can be
    // deduced for the bare braces after it. Rows 17, 20 and 22 are checked for colour only, not
    // for their text.
    for (auto [c, r] :
         {std::pair{16, 11}, {25, 5}, {26, 15}, {26, 17}, {26, 20}, {18, 21}, {22, 22}})
        EXPECT_EQ(seen_attr(0, c, r), 10) << c << "," << r;
    // The top left corner keeps the plain attribute, so the title's green must not have been
    // spread over the whole screen.
    EXPECT_EQ(seen_attr(0, 1, 1), 7);
}

TEST_F(Startup, WithoutAValidArgumentTheListingOrderScreenThenTheClosingScreen) {
    // No argument, one too short, one too long, and a good one followed by a second. What gets
    // past this check is a single argument of two characters, and they need not be digits: "ab"
    // leads to masab.rec in a later test.
    const std::vector<std::vector<std::string>> cases = {{}, {"9"}, {"981"}, {"98", "x"}};
    for (const auto& args : cases) {
        seen.clear();
        // Without a new screen, the closing screen left by the previous case could satisfy this
        // one's checks.
        con::Screen fresh;
        screen = fresh;
        keys.keys({' ', ' ', ' '});  // title, and the listing-order screen's keys
        // Status 0 and an empty message: a missing or unusable argument is not reported as a
        // failure.
        EXPECT_EQ(run(args), 0);
        EXPECT_EQ(message, "");
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen_row(1, 2, 32, 49), "<< REGISTRATION >>");
        expect_closing_screen();
    }
}

// A start that cannot go on keeps its error box and closing screen, and
// reports the failure: status 1 and the file's absolute path with the reason.
TEST_F(Startup, AMissingPersonFileEndsAfterTheErrorBoxWithStatus1) {
    keys.keys({' ', ' '});
    EXPECT_EQ(run({"98"}), 1);
    // Exactly two key reads: the title, then the error box.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen_row(1, 12, 22, 51), "Cannot open Q.I.D record file!");
    // The main screen would have drawn the top of its frame in this row.
    EXPECT_EQ(seen_row(1, 1, 1, 80), std::string(80, ' '));  // no main screen
    // Both names are built from the argument even though the open fails.
    EXPECT_STREQ(studfile, "mas98.rec");
    EXPECT_STREQ(clsfile, "sub98.rec");
    expect_closing_screen();
    EXPECT_EQ(message, person_file("mas98.rec") + ": No such file or directory");
}

TEST_F(Startup, AnUnusablePersonFileEndsAfterTheErrorBoxWithStatus1) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture anything and get the
        // folder as a parameter.
        void (*make)(const test::TempDir&);
        const char* box;
        const char* reason;
    } cases[] = {
        {"bad header",
         [](const test::TempDir& d) { d.write("masab.rec", std::vector<unsigned char>(200, 0)); },
         "Invalid Q.I.D record file.", "not a person file (bad header)"},
        {"too short for a header",
         [](const test::TempDir& d) {
             // Two bytes, so the file ends before a header could be read in full. The outcome is
             // the same as for a header with wrong contents.
             d.write("masab.rec", {0x34, 0x12});
         },
         "Invalid Q.I.D record file.", "not a person file (bad header)"},
        {"a folder",
         [](const test::TempDir& d) { std::filesystem::create_directory(d.path() + "/masab.rec"); },
         "Cannot open Q.I.D record file!", "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears whatever the previous case left, a file or a folder, and does not mind when there
        // is nothing.
        std::filesystem::remove_all(dir.path() + "/masab.rec");
        c.make(dir);
        seen.clear();
        screen = con::Screen();
        keys.keys({' ', ' '});
        EXPECT_EQ(run({"ab"}), 1);
        ASSERT_EQ(seen.size(), 2u);
        // The text starts in column 22, so its last column is 21 plus its length: 26 characters
        // end in column 47, 30 in column 51.
        EXPECT_EQ(seen_row(1, 12, 22, 21 + static_cast<int>(std::strlen(c.box))), c.box);
        expect_closing_screen();
        EXPECT_EQ(message, person_file("masab.rec") + ": " + c.reason);
    }
}

// The screen under the error box of a refused start: the title screen
// cleared in light green on black, the box yellow on red.
const std::vector<std::string> kRefusedStart = {
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                    ╔═══════════════!ERROR!════════════════╗                    ",
    "                    ║Cannot open Q.I.D record file!        ║                    ",
    "                    ╚══════════════════════════════════════╝                    ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
};
// One letter for each cell of the picture above: G is attribute 10 and e is 78, which is 4 * 16 +
// 14, yellow on red. The box covers columns 21 to 60 of rows 11 to 13. Moving or resizing it means
// changing both pictures together.
const std::vector<std::string> kRefusedStartColours = {
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
};

// While a journal of the pair's replacement is pending, the pair may be a mix
// of two builds: the start is refused as for a person file that cannot be
// opened, with the journal and the command that settles it on standard
// error. The pair is the one typed (98), not the header's year (99); a
// journal of another pair, or one cut short before any rename, is no concern.
// A journal that another could have written refuses the start as well, and
// the line says why it is not trusted. The line tells what was found when the
// start failed, also when the journal is settled while the error box waits.
TEST_F(Startup, APendingJournalOfThePairRefusesTheStart) {
    namespace fs = std::filesystem;
    // Messages name the folder by its resolved path, so the expected texts have to be built at run
    // time.
    const std::string folder = fs::canonical(dir.path()).string();
    const std::string settle =
        " cut short; run \"eqls-rec check " + folder + " 98\" as someone who may write there";
    const std::string untrusted = folder + "/.eqls-rec.journal: not trusted: ";
    const std::string repair = "; have its owner or root run \"eqls-rec check " + folder + " 98\"";
    const std::string pair98 = test::journal_of({"mas98.rec", "sub98.rec"});
    const auto nobody = rectest::nobody();
    const bool as_root = ::geteuid() == 0 && nobody;
    // The last two members have defaults, so a row may leave them out. `then` runs after the
    // journal is written and before the start, to alter the file or put something else in its
    // place.
    const struct {
        const char* what;
        std::string journal;
        std::string refusal;  // empty: the main menu comes
        std::function<void()> then = [] {};
        bool settled_in_box = false;  // the journal goes while the error box waits
    } cases[] = {
        {"the pair's", pair98,
         folder + "/.eqls-rec.journal: a build left replacing mas98.rec and sub98.rec" + settle},
        {"the pair's, settled during the error box", pair98,
         folder + "/.eqls-rec.journal: a build left replacing mas98.rec and sub98.rec" + settle,
         [] {}, true},
        {"its directory file's", test::journal_of({"sub98.rec"}),
         folder + "/.eqls-rec.journal: a build left replacing sub98.rec" + settle},
        {"another pair's", test::journal_of({"mas97.rec", "sub97.rec"}), ""},
        {"the header year's pair's", test::journal_of({"mas99.rec", "sub99.rec"}), ""},
        {"cut short before its end", pair98.substr(0, pair98.size() - 4), ""},
        {"another user's", pair98,
         as_root ? untrusted + "it is owned by nobody, another user" + repair : "",
         [&] {
             if (as_root) (void)!::chown(rec::kJournalName, nobody->uid, nobody->gid);
         }},
        {"writable by its group", pair98, untrusted + "others than its owner may write it" + repair,
         [] { ::chmod(rec::kJournalName, 0660); }},
        {"naming a file outside the pair",
         std::regex_replace(pair98, std::regex("\\.eqls-rec-old\\.mas98\\.rec"), "notes.txt"),
         untrusted + "it names notes.txt, which is not the second name of mas98.rec" + repair},
        {"a link", pair98, untrusted + "it is a symbolic link" + repair,
         [] {
             // The link leads to a complete journal of the pair, so the refusal comes from the
             // link itself and not from what it contains.
             fs::rename(rec::kJournalName, "journal");
             fs::create_symlink("journal", rec::kJournalName);
         }},
        {"a folder", "", untrusted + "it is a folder" + repair,
         [] {
             fs::remove(rec::kJournalName);
             fs::create_directory(rec::kJournalName);
         }},
        {"a FIFO", "", untrusted + "it is a FIFO" + repair,
         [] {
             // Opening a FIFO to read normally blocks until a writer comes, and none does here. A
             // start that opened it that way would hang the test.
             fs::remove(rec::kJournalName);
             ::mkfifo(rec::kJournalName, 0600);
         }},
    };
    recwriter::PersonFileOptions options;
    // The header says 99 while the argument is 98, which lets the cases tell which of the two
    // decides whose journal counts.
    options.year = "99";
    // Both files of the pair are well formed, so a refusal below can only come from the journal.
    dir.write("mas98.rec", recwriter::person_file({person({{"name", "A"}})}, options));
    dir.write("sub98.rec", recwriter::directory_file({"ATLANTIS"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a file, a link, a folder or a FIFO alike. Anything left over would spoil the
        // write below: a FIFO would block it and a link would send it to the link's target.
        fs::remove_all(rec::kJournalName);
        // Removing the link does not remove the file it pointed to, so that goes separately.
        fs::remove("journal");
        // The stream is a temporary, closed at the end of this statement, so the journal is
        // complete on disk before `then` or the start touches it.
        std::ofstream(rec::kJournalName, std::ios::binary) << c.journal;
        c.then();
        // Drops the previous case's hook, so that run() puts the plain recorder back. Otherwise
        // the hook that deletes the journal would go on working in the cases after it.
        keys.on_read = nullptr;
        seen.clear();
        screen = con::Screen();
        if (c.refusal.empty()) {
            keys.keys({' ', '4', key::Enter});  // title; quit from the main menu
            EXPECT_EQ(run({"98"}), 0);
            // Three keys, three screens: the title, the menu before the 4, and the menu again
            // before Enter.
            ASSERT_EQ(seen.size(), 3u);
            EXPECT_EQ(seen_row(1, 7, 26, 48), "1. Search person record");
            EXPECT_EQ(message, "");
            continue;
        }
        keys.keys({' ', ' '});  // title; the error box
        if (c.settled_in_box)
            keys.on_read = [this] {
                // Records first, then counts: the size is 1 at the title and 2 at the error box.
                // The journal therefore disappears only after the start has been refused, and the
                // message must still describe it.
                seen.push_back(screen);
                if (seen.size() == 2) std::filesystem::remove(rec::kJournalName);
            };
        EXPECT_EQ(run({"98"}), 1);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_TRUE(test::same_picture(kRefusedStart, test::picture(seen[1])));
        EXPECT_TRUE(test::same_picture(kRefusedStartColours,
                                       test::colours(seen[1], {{{'G', 10}, {'e', 78}}})));
        // A refused start must not leave the person file open.
        EXPECT_FALSE(studptr.is_open());
        expect_closing_screen();
        EXPECT_EQ(message, c.refusal);
    }
}

TEST_F(Startup, MainScreen) {
    recwriter::PersonFileOptions options;
    options.year = "99";
    // No sub98.rec is written, and the start still has to reach the main menu.
    dir.write("mas98.rec", recwriter::person_file({person({{"name", "A"}})}, options));
    keys.keys({' ', '4', key::Enter});  // title; then quit from the main menu
    EXPECT_EQ(run({"98"}), 0);
    EXPECT_STREQ(YEAR, "99");  // from the header, not the argument
    EXPECT_EQ(totalstud, 1);
    ASSERT_GE(seen.size(), 2u);
    const std::size_t s = 1;  // the main screen, under the main menu
    // The frame's corners and double lines in code page 437: one corner, 78 line cells and another
    // corner make 80 columns.
    EXPECT_EQ(seen_row(s, 1, 1, 80), "\xC9" + std::string(78, '\xCD') + "\xBB");
    EXPECT_EQ(seen_row(s, 24, 1, 80), "\xC8" + std::string(78, '\xCD') + "\xBC");
    EXPECT_EQ(seen_row(s, 3, 9, 70),
              "  E A S Y   Q U O R V A L E N T   L I B R A R Y   S Y S T E M ");
    EXPECT_EQ(seen_row(s, 23, 3, 32), "Easy Quorvalent Library System");
    EXPECT_EQ(seen_row(s, 23, 67, 78), "Version 3.01");
    // These rules lie inside the frame, in columns 2 to 79, and leave its sides alone.
    for (int r : {17, 20, 22}) EXPECT_EQ(seen_row(s, r, 2, 79), std::string(78, '\xC4')) << r;
    EXPECT_EQ(seen_row(s, 12, 25, 29), "ENTER");
    EXPECT_EQ(seen_row(s, 12, 32, 39), "Continue");
    EXPECT_EQ(seen_row(s, 12, 46, 48), "ESC");
    EXPECT_EQ(seen_row(s, 12, 51, 56), "Return");
    EXPECT_EQ(seen_row(s, 18, 26, 55), "This Software Is Designed By :");
    // The frame ends in row 24, and the last row of the screen stays blank.
    EXPECT_EQ(seen_row(s, 25, 1, 80), std::string(80, ' '));
    // An attribute is background * 16 + foreground. On blue, which is 1, yellow gives 16 + 14 =
    // 30, light cyan 27 and white 31. The 10 belongs to the row below the frame.
    struct Colour {
        int c, r, attr;
    } colours[] = {
        {1, 1, 30},   {9, 3, 27},   {3, 23, 31},  {67, 23, 31}, {2, 17, 30}, {25, 12, 30},
        {32, 12, 31}, {46, 12, 30}, {51, 12, 31}, {26, 18, 27}, {1, 25, 10}, {40, 5, 30},
    };
    for (const auto& c : colours) EXPECT_EQ(seen_attr(s, c.c, c.r), c.attr) << c.c << "," << c.r;
    // The low four bits are the foreground: 30 & 15 = 14.
    EXPECT_EQ(seen_attr(s, 1, 1) & 0x0f, 14);  // the frame in yellow
    expect_closing_screen();
}

}  // namespace

namespace {

// A build stopped while it holds the pair's lock (its renames half done):
// the start waits 2 seconds for it, then is refused as for a pair being
// replaced, naming the folder and the build's pid.
TEST_F(Startup, ABuildThatHoldsThePairsLockTooLongRefusesTheStart) {
    const std::string folder = std::filesystem::canonical(dir.path()).string();
    dir.write("mas98.rec", recwriter::person_file({person({{"name", "A"}})}));
    // The pid in the message comes from the text of this file. No process with that number has to
    // exist.
    std::ofstream(".eqls-rec.lock") << "4242\n";
    // The lock is taken on the folder itself, not on the file that carries the pid. An flock
    // belongs to the open that took it, so it shuts out the start's own open of the folder even
    // within this one process.
    const int held = ::open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    keys.keys({' ', ' '});  // title; the error box
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(run({"98"}), 1);
    // Only the lower bound is checked, so a slow machine cannot fail the test. The steady clock is
    // not moved by changes to the system time.
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
    ::close(held);
    // The wait itself reads no key and so adds no screen.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(test::same_picture(kRefusedStart, test::picture(seen[1])));
    // This message starts with the folder, not with the person file's path as after a failed open,
    // because the whole pair is held.
    EXPECT_EQ(message, folder +
                           ": a build (pid 4242) is replacing mas98.rec and sub98.rec and has "
                           "not finished in 2 seconds; try again when it is done");
}

}  // namespace

// The personal data card's loop: its two files, opened for reading only and
// closed on every way out, and the one key that closes a card.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "data_screens/records.hpp"
#include "features/card.hpp"
#include "lookup_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using recwriter::person;

// Tests queue the keys of the whole run first, then call payment('V') and examine the shots, the
// errors and the two files it leaves.
class CardFiles : public test::LookupTest {
protected:
    // ANNA and BOB, the files written but not open.
    void two_persons() {
        // The identifiers begin with 98, the year in the file names. The search prompt already
        // shows those two digits, so a test types only 0002 to find 980002.
        make_files({person({{"idno", "980001"}, {"name", "ANNA"}}),
                    person({{"idno", "980002"}, {"name", "BOB"}})},
                   {"SYDNEY", "TEACHER"});
    }
    // The name search for ANNA and the key closing her card.
    void look_up_anna(int closing_key) {
        // The name is typed in small letters although the record holds capitals. Closing the card
        // leads back to the lookup menu, which needs a key of its own to end.
        keys.keys({'N'});
        keys.type("anna");
        keys.keys({key::Enter, closing_key});
    }
    // Null when no card was shown. The pointer is into shots, so it must not be used after they
    // are cleared or added to.
    const test::Shot* first_card() const {
        for (const test::Shot& s : shots)
            if (s.shows_card()) return &s;
        return nullptr;
    }
};

TEST_F(CardFiles, EscapeInTheFirstMenuClosesBothFiles) {
    two_persons();
    const auto before = snapshot();
    keys.keys({key::Escape});
    payment('V');
    // The menu is the only screen that waited for a key, and both files were already open behind
    // it.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].person_open);
    EXPECT_TRUE(shots[0].directory_open);
    EXPECT_EQ(first_card(), nullptr);
    EXPECT_FALSE(studptr.is_open());
    EXPECT_FALSE(clsptr.is_open());
    EXPECT_TRUE(snapshot() == before);
}

// The person file is opened first: when the directory file is missing, the person file is open
// while the message shows and must still be closed afterwards.
TEST_F(CardFiles, AFileThatCannotBeOpenedEndsTheFeatureWithBothClosed) {
    struct Case {
        const char* what;
        const char* missing;
        const char* message;
        bool person_open_at_message;
    } cases[] = {
        {"directory file missing", "sub98.rec", "Cannot open directory record file!", true},
        {"person file missing", "mas98.rec", "Cannot open Q.I.D record file!", false},
    };
    for (const Case& c : cases) {
        shots.clear();
        // Writes both files anew, which brings back the one the case before removed.
        two_persons();
        fs::remove(dir.path() + "/" + c.missing);
        const auto before = snapshot();
        keys.keys({' '});
        payment('V');
        EXPECT_EQ(errors(), std::vector<std::string>{c.message}) << c.what;
        ASSERT_EQ(shots.size(), 1u) << c.what;
        EXPECT_EQ(shots[0].person_open, c.person_open_at_message) << c.what;
        EXPECT_FALSE(studptr.is_open()) << c.what;
        EXPECT_FALSE(clsptr.is_open()) << c.what;
        EXPECT_TRUE(snapshot() == before) << c.what;
    }
}

TEST_F(CardFiles, ReadOnlyFilesShowTheCard) {
    two_persons();
    // Root may write in spite of these bits, so for root this shows only that the card works; the
    // next test covers root as well.
    for (const char* name : {"mas98.rec", "sub98.rec"})
        fs::permissions(dir.path() + "/" + name,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    look_up_anna(' ');
    keys.keys({key::Escape});
    payment('V');
    EXPECT_TRUE(errors().empty());
    const test::Shot* card = first_card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->row(5, 10, 13), "ANNA");
}

// A running program cannot be opened for writing by anyone, root included:
// the openers must still take it.
TEST_F(CardFiles, OpenersNeverAskToWrite) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const int fd = ::open(self.c_str(), O_RDWR);
    if (fd >= 0) {
        ::close(fd);
        GTEST_SKIP() << "this system lets a running program be opened for writing";
    }
    // The reason matters: a refusal for lack of permission would not bind root, and the test would
    // then prove less. errno is read before another call can change it.
    ASSERT_EQ(errno, ETXTBSY);
    // Through the links both record files are the running test program itself, so a request to
    // write would fail with ETXTBSY.
    fs::create_symlink(self, dir.path() + "/mas98.rec");
    fs::create_symlink(self, dir.path() + "/sub98.rec");
    // The openers take their file names from these two buffers. The names are relative, so the
    // working directory has to be the test's own.
    std::strcpy(studfile, "mas98.rec");
    std::strcpy(clsfile, "sub98.rec");
    // r+ normally asks for reading and writing; success here means the opener does not pass that
    // request on.
    EXPECT_EQ(studopen("r+"), 0);
    EXPECT_EQ(clsopen("r+"), 0);
    EXPECT_TRUE(studptr.is_open());
    EXPECT_TRUE(clsptr.is_open());
    EXPECT_EQ(keys.bells, 0);
}

TEST_F(CardFiles, NoPathWritesToEitherFile) {
    two_persons();
    // The word struct is required, since stat is also the name of the function called below.
    struct stat mas_before {
    }, sub_before{};
    ASSERT_EQ(stat("mas98.rec", &mas_before), 0);
    ASSERT_EQ(stat("sub98.rec", &sub_before), 0);
    const auto mas = dir.read("mas98.rec");
    const auto sub = dir.read("sub98.rec");
    look_up_anna(' ');  // a card by name
    keys.keys({'N'});   // a name not found
    keys.type("carol");
    // Enter brings up the message for the unknown name, the space dismisses it and Escape leaves
    // the search for the menu.
    keys.keys({key::Enter, ' ', key::Escape});
    keys.keys({'N', key::extended(key::scan::PageDown),  // the browser
               key::Enter, key::Enter, ' '});
    keys.keys({'R'});  // a card by identifier
    keys.type("0002");
    keys.keys({key::Enter, ' '});
    keys.keys({'R'});  // an identifier not found
    keys.type("9");
    keys.keys({key::Enter, ' ', 'R', key::Escape, key::Escape});
    payment('V');
    // With no key left over, the run went through all the paths queued above instead of ending
    // early.
    EXPECT_EQ(keys.remaining(), 0u);
    EXPECT_EQ(errors(), (std::vector<std::string>{"No such Person!", "Q.I.D record not found!"}));
    EXPECT_EQ(dir.read("mas98.rec"), mas);
    EXPECT_EQ(dir.read("sub98.rec"), sub);
    struct stat mas_after {
    }, sub_after{};
    ASSERT_EQ(stat("mas98.rec", &mas_after), 0);
    ASSERT_EQ(stat("sub98.rec", &sub_after), 0);
    // Equal contents would not reveal a write of the same bytes; the time of the last change does,
    // down to the nanosecond.
    EXPECT_EQ(mas_after.st_mtim.tv_nsec, mas_before.st_mtim.tv_nsec);
    EXPECT_EQ(mas_after.st_mtim.tv_sec, mas_before.st_mtim.tv_sec);
    EXPECT_EQ(sub_after.st_mtim.tv_nsec, sub_before.st_mtim.tv_nsec);
    EXPECT_EQ(sub_after.st_mtim.tv_sec, sub_before.st_mtim.tv_sec);
}

// The card reads one key code: an extended key leaves its scan code for the
// lookup menu, where Insert's 82 is the hot key R.
TEST_F(CardFiles, AnExtendedKeyClosingTheCardLeavesItsScanCodeForTheMenu) {
    // The scan codes of the other keys are the letters G, H, I, K, M, P, Q and S, none of which
    // starts the identifier search.
    struct Case {
        int scan;
        bool starts_identifier_search;
    } cases[] = {
        {key::scan::Insert, true},  {key::scan::Home, false},     {key::scan::Up, false},
        {key::scan::PageUp, false}, {key::scan::Left, false},     {key::scan::Right, false},
        {key::scan::Down, false},   {key::scan::PageDown, false}, {key::scan::Delete, false},
    };
    two_persons();
    for (const Case& c : cases) {
        shots.clear();
        look_up_anna(key::extended(c.scan));
        // The search that Insert started takes one Escape to leave; without it the Escape below
        // would be used up there and the menu would go on waiting.
        if (c.starts_identifier_search) keys.keys({key::Escape});
        keys.keys({key::Escape});
        payment('V');
        EXPECT_EQ(keys.remaining(), 0u) << c.scan;
        // The inner call finds the first shot with the card, and the outer one searches on from
        // there for the first without it.
        const test::Shot& next =
            shots.at(first("after the card", card_gone, first("with the card", card_on)));
        EXPECT_FALSE(next.shows_card()) << c.scan;
        // Columns 26 to 49 hold exactly the 24 characters of the prompt; the year's two digits
        // follow in columns 50 and 51.
        EXPECT_EQ(next.row(14, 26, 49) == "Enter Quorvalent ID no :", c.starts_identifier_search)
            << c.scan;
        EXPECT_EQ(next.row(14, 50, 51) == "98", c.starts_identifier_search) << c.scan;
        EXPECT_EQ(Insert, 2) << c.scan;  // the editor's mode never saw the key
    }
}

}  // namespace

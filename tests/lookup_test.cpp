// The person lookup: the menu, the name entry with its browser, the
// identifier entry, and the searches behind them.
#include "features/lookup.hpp"

#include <cstring>

#include "data_screens/records.hpp"
#include "lookup_fixture.hpp"

namespace {

using recwriter::person;
using namespace test::ext;

// Plays scripted keys into getstud(), srchRef() and findname() and checks the returned record
// number, the record left in stud and the screens kept in shots at every key read. getstud() runs
// the menu, from which N leads to the name entry and R to the identifier entry; a found record
// ends it with that record's index, and Escape at the menu ends it with -1. Keys are used up
// strictly in order, so a script needs one key to close an error box and one Escape per level to
// leave. A remaining count of 0 shows that the dialogue took the path the script was written for.
class Lookup : public test::LookupTest {};

TEST_F(Lookup, MenuAndNameWindowAreDrawnWhereTheyBelong) {
    open_persons(named({"ANNA"}));
    const auto before = snapshot();
    // The first Escape closes the name window and the second leaves the menu. Three reads give
    // three shots: menu, name field, menu again.
    keys.keys({'N', key::Escape, key::Escape});
    EXPECT_EQ(getstud(), -1);
    ASSERT_EQ(shots.size(), 3u);
    const test::Shot& menu = shots[0];
    EXPECT_EQ(menu.row(6, 57, 76), "\xC9\xCD\xCDSearch record\xCD\xCD\xCD\xBB");
    EXPECT_EQ(menu.row(7, 58, 75), "Name              ");
    EXPECT_EQ(menu.row(8, 58, 75), "Quorvalent ID no. ");
    // The bar inverts the low seven bits of the attribute, so 13 becomes 114 under it and returns
    // to 13 when it moves away.
    EXPECT_EQ(menu.cell(58, 7).attr, 13 ^ 127);  // the bar starts on "Name"
    EXPECT_EQ(menu.cell(75, 7).attr, 13 ^ 127);
    EXPECT_EQ(menu.cell(58, 8).attr, 13);
    const test::Shot& field = shots[1];
    EXPECT_EQ(field.row(13, 30, 50), " Press Page Down key ");
    EXPECT_EQ(field.row(14, 20, 61), " Enter Name:" + std::string(30, ' '));
    EXPECT_EQ(field.cell(21, 14).attr, 112);
    // The label ends in column 31, so the field runs from column 32 to 60, 29 characters wide, and
    // column 61 belongs to the window again.
    EXPECT_EQ(field.cell(32, 14).attr, 14);
    EXPECT_EQ(field.cell(60, 14).attr, 14);
    EXPECT_EQ(field.cell(61, 14).attr, 112);
    EXPECT_EQ(field.cursor_col, 32);
    EXPECT_EQ(field.cursor_row, 14);
    EXPECT_EQ(shots[2].row(14, 20, 61), menu.row(14, 20, 61));  // the name window is gone
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(Lookup, NameSearchTakesTheFirstRecordOfThatNameIgnoringCase) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        const char* typed;
        int found;
    } cases[] = {
        {"small letters find capitals", {"BOB", "ANNA SMITH"}, "anna smith", 1},
        {"mixed case", {"Anna Smith"}, "aNNA sMITH", 0},
        {"the lower of two records", {"X", "ANNA", "BOB", "anna"}, "Anna", 1},
    };
    for (const Case& c : cases) {
        open_persons(named(c.names));
        // Without this the record left by the case before could satisfy the checks on stud.
        std::memset(stud, 0, sizeof stud);
        const auto before = snapshot();
        keys.keys({'N'});
        keys.type(c.typed);
        keys.keys({key::Enter});
        EXPECT_EQ(getstud(), c.found) << c.what;
        EXPECT_EQ(stud_name(), c.names[static_cast<std::size_t>(c.found)]) << c.what;
        // named() puts the record number into the identifier, so this tells apart records whose
        // names are equal.
        EXPECT_EQ(std::string(stud, 6), "98000" + std::to_string(c.found)) << c.what;
        EXPECT_TRUE(errors().empty()) << c.what;
        EXPECT_TRUE(snapshot() == before) << c.what;
    }
}

TEST_F(Lookup, FindnameComparesWholeNamesFoldingOnlyPlainLetters) {
    open_persons(named({"J\x81RGEN", "ANNA", "ANNABEL"}));
    // Byte 81 is compared as it stands while the plain letters around it fold. ANN and ANNABELLE
    // show that a name matches neither as the start of a stored one nor as a longer form of it.
    EXPECT_EQ(findname("j\x81rgen"), 0);
    EXPECT_EQ(findname("J\x9ARGEN"), -1);  // an accented capital is another letter
    EXPECT_EQ(findname("ANN"), -1);
    EXPECT_EQ(findname("annabel"), 2);
    EXPECT_EQ(findname("ANNABELLE"), -1);
}

TEST_F(Lookup, BlankOrEmptyNameOrEscapeCancelsWithoutAMessage) {
    struct Case {
        const char* what;
        std::string typed;
        int end;
    } cases[] = {
        {"blanks only", "   ", key::Enter},
        {"nothing typed", "", key::Enter},
        {"tab on nothing", "", key::Tab},
        {"escape", "ANNA", key::Escape},
    };
    open_persons(named({"ANNA"}));
    for (const Case& c : cases) {
        // errors() goes through all the shots kept, so they are dropped here to judge this case
        // alone.
        shots.clear();
        std::memset(stud, 0, sizeof stud);
        keys.keys({'N'});
        keys.type(c.typed);
        // The first key ends the field and the Escape leaves the menu. An error box in between
        // would take the Escape for itself, and the script would no longer fit.
        keys.keys({c.end, key::Escape});
        EXPECT_EQ(getstud(), -1) << c.what;
        EXPECT_EQ(keys.remaining(), 0u) << c.what;
        EXPECT_TRUE(errors().empty()) << c.what;
        EXPECT_EQ(keys.bells, 0) << c.what;
        EXPECT_EQ(stud_name(), "") << c.what;
    }
}

TEST_F(Lookup, UnknownNameShowsTheErrorAndKeepsTheText) {
    open_persons(named({"ANNA"}));
    keys.keys({'N'});
    keys.type("nobody");
    // Enter searches and the space closes the box; the second Enter searches again with nothing
    // retyped, so a second message proves the text was kept. The two Escapes leave the field and
    // the menu.
    keys.keys({key::Enter, ' ', key::Enter, ' ', key::Escape, key::Escape});
    EXPECT_EQ(getstud(), -1);
    EXPECT_EQ(errors(), (std::vector<std::string>{"No such Person!", "No such Person!"}));
    EXPECT_EQ(keys.remaining(), 0u);
    // The inner search finds the first screen with the box, and the outer one starts there.
    // Searching from the beginning would return the menu, which has no box either.
    const test::Shot& again = shots.at(
        first("after the first error box", no_error_box, first("with the error box", error_box)));
    EXPECT_EQ(again.row(14, 21, 38), "Enter Name:nobody ");
    EXPECT_EQ(again.cursor_col, 38);
    EXPECT_EQ(again.error_message(), "");
}

TEST_F(Lookup, PageDownBringsTheBrowserAndThePickedNameLandsInTheField) {
    open_persons(named({"CAROL", "ALICE", "BOB"}));
    // Page Down opens the browser on ALICE, Down moves to BOB, the first Enter picks him and the
    // second searches from the field. The result is 2, his place in the file, although he is
    // second in the sorted list.
    keys.keys({'N', PgDn, Down, key::Enter, key::Enter});
    EXPECT_EQ(getstud(), 2);
    EXPECT_EQ(keys.remaining(), 0u);
    const std::size_t browsing = first("with the browser", browser);
    EXPECT_EQ(shots.at(browsing).row(3, 3, 7), "ALICE");
    EXPECT_EQ(shots.at(browsing).row(5, 3, 7), "CAROL");
    const test::Shot& picked =
        shots.at(first("without the browser after it", no_browser, browsing));
    EXPECT_EQ(picked.row(14, 32, 36), "BOB  ");
    EXPECT_EQ(picked.cursor_col, 35);
    EXPECT_EQ(picked.cursor_row, 14);
    EXPECT_EQ(stud_name(), "BOB");
}

TEST_F(Lookup, PickingTheSecondOfTwoEqualNamesStillFindsTheFirst) {
    open_persons(named({"ZED", "ANNA", "ANNA"}));
    keys.keys({'N', PgDn, Down, key::Enter, key::Enter});
    // Down selects record 2, but what reaches the field is the text ANNA. The search then starts
    // from the first record and stops at 1.
    EXPECT_EQ(getstud(), 1);
}

TEST_F(Lookup, ANameFillingItsRoomIsCutToTheField) {
    // 29 letters and no NUL in the name's room, then the age: the browser hands
    // back 30 bytes without a NUL. The search compares the stored name with the
    // two bytes after it, so such a name is never found.
    make_files({person({{"name", "X"}, {"age", "34"}})}, {});
    auto bytes = dir.read("mas98.rec");
    const std::size_t name_at = static_cast<std::size_t>(rec::person_offset(0) + 7);
    // The name's room is bytes 7 to 35 of the record, so 29 letters overwrite its closing NUL and
    // the age at byte 36 follows directly.
    std::memset(bytes.data() + name_at, 'W', 29);
    dir.write("mas98.rec", bytes);
    ASSERT_TRUE(studptr.open(studfile));
    keys.keys({'N', PgDn, key::Enter, key::Enter, ' ', key::Escape, key::Escape});
    EXPECT_EQ(getstud(), -1);
    EXPECT_EQ(errors(), std::vector<std::string>{"No such Person!"});
    EXPECT_EQ(keys.remaining(), 0u);
    const std::size_t browsing = first("with the browser", browser);
    // The field with the picked name, before the error box and after it.
    const std::size_t picked = first("without the browser after it", no_browser, browsing);
    const std::size_t after_error = first("without the error box after it", no_error_box,
                                          first("with the error box", error_box));
    // Both screens must look alike: the error box may not disturb the picked text or the title
    // above it. The cursor rests on column 60, the field's last, as a 30th character has no place.
    for (std::size_t i : {picked, after_error}) {
        EXPECT_EQ(shots.at(i).row(14, 20, 61), " Enter Name:" + std::string(29, 'W') + " ") << i;
        EXPECT_EQ(shots.at(i).row(13, 30, 50), " Press Page Down key ") << i;
        EXPECT_EQ(shots.at(i).cursor_col, 60) << i;
    }
}

TEST_F(Lookup, UpDownAndPageUpInTheNameFieldOnlyEditAgain) {
    open_persons(named({"ANNA", "BOB"}));
    keys.keys({'N'});
    keys.type("bob");
    // None of these three keys ends the name entry, so Enter is still needed. In the identifier
    // field the same keys do end it and start the search.
    keys.keys({Up, Down, PgUp, key::Enter});
    EXPECT_EQ(getstud(), 1);
    EXPECT_EQ(keys.remaining(), 0u);
    // Every screen from the one where bob stands typed in the field on.
    const auto typed = [](const test::Shot& s) { return s.shows(14, 32, "bob "); };
    // While the name is being typed, the last two of the four columns are still changing, so the
    // check starts at the first screen that shows bob whole. Should there be none, first() reports
    // the failure and the loop doesn't run.
    for (std::size_t i = first("with bob typed", typed); i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].row(14, 32, 35), "bob ") << i;
        EXPECT_EQ(shots[i].cursor_col, 35) << i;
        EXPECT_NE(shots[i].cell(2, 2).ch, 201) << i;  // no browser
    }
}

TEST_F(Lookup, IdentifierFieldStartsWithTheHeadersYear) {
    // Started with 98 on a file whose header says 99.
    recwriter::PersonFileOptions header;
    header.year = "99";
    dir.write("mas98.rec", recwriter::person_file({person({{"idno", "990001"}})}, header));
    std::strcpy(studfile, "mas98.rec");
    // YEAR is set before filetest() reads the header, so the 99 expected in the field must come
    // from the file and not from the value at the start.
    std::strcpy(YEAR, "98");
    ASSERT_TRUE(filetest());
    ASSERT_TRUE(studptr.open(studfile));
    shots.clear();
    // Escape in the identifier field goes back to the menu without ending getstud(), so the second
    // R opens the field afresh. The four digits typed then complete 990001.
    keys.keys({'R', key::Escape, 'R'});
    keys.type("0001");
    keys.keys({key::Enter});
    EXPECT_EQ(getstud(), 0);
    EXPECT_EQ(keys.remaining(), 0u);
    const std::size_t opened = first("with the identifier field", identifier_field);
    const test::Shot& field = shots.at(opened);
    EXPECT_EQ(field.row(13, 24, 57), "\xC9" + std::string(32, '\xCD') + "\xBB");
    EXPECT_EQ(field.row(14, 25, 56), " Enter Quorvalent ID no :99     ");
    EXPECT_EQ(field.cell(50, 14).attr, 14);
    EXPECT_EQ(field.cell(55, 14).attr, 14);
    EXPECT_EQ(field.cell(56, 14).attr, 112);
    // The field starts in column 50 and the cursor stands behind the two digits of the year.
    EXPECT_EQ(field.cursor_col, 52);
    EXPECT_EQ(field.cursor_row, 14);
    // Three searches in a row: field open, field closed, field open again. Without the middle one
    // the first opening would be found twice.
    const std::size_t reopened =
        first("with the identifier field opened again", identifier_field,
              first("after the field closed", no_identifier_field, opened));
    EXPECT_EQ(shots.at(reopened).row(14, 50, 55), "99    ");
}

TEST_F(Lookup, EveryKeyButEscapeEndsTheIdentifierAndSearches) {
    open_persons(named({"A", "B", "C"}));
    // Each key has to end the entry by itself: no Enter follows it, and 98 with 0002 is the
    // identifier of record 2.
    for (int end : {key::Enter, key::Tab, Up, Down, PgUp, PgDn}) {
        keys.keys({'R'});
        keys.type("0002");
        keys.keys({end});
        EXPECT_EQ(getstud(), 2) << end;
        EXPECT_EQ(stud_name(), "C") << end;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(Lookup, IdentifierSearchCases) {
    open_persons(
        {person({{"idno", "98AB01"}}), person({{"idno", ""}}), person({{"idno", "980042"}})});
    struct Case {
        const char* what;
        bool erase;
        std::string typed;
        int end;
        // srchRef() answers with totalstud, here 3, when nothing matches and with -2 on Escape, so
        // both differ from a record number.
        int result;
    } cases[] = {
        {"letters in any case", false, "ab01", key::Enter, 0},
        {"the whole identifier", false, "0042", key::Enter, 2},
        {"shorter than stored", false, "004", key::Enter, 3},
        {"an empty field finds an empty identifier", true, "", key::Enter, 1},
        {"escape makes no search", false, "0042", key::Escape, -2},
    };
    for (const Case& c : cases) {
        shots.clear();
        // Home empties the field, year included. Without it the typed text is added to 98: 004
        // makes 98004, which is not 980042.
        if (c.erase) keys.keys({Home});
        keys.type(c.typed);
        keys.keys({c.end});
        // The error box waits for a key of its own, so one is queued just for the case that fails.
        if (c.result == totalstud) keys.keys({' '});
        // Called without the menu, so the script has neither an R before the entry nor an Escape
        // after it.
        EXPECT_EQ(srchRef(), c.result) << c.what;
        EXPECT_EQ(keys.remaining(), 0u) << c.what;
        const auto expected = c.result == totalstud
                                  ? std::vector<std::string>{"Q.I.D record not found!"}
                                  : std::vector<std::string>{};
        EXPECT_EQ(errors(), expected) << c.what;
    }
}

TEST_F(Lookup, UnknownIdentifierReturnsToTheMenuWhichKeepsItsBar) {
    open_persons(named({"A"}));
    keys.keys({'R'});
    keys.type("9999");
    // After the space the dialogue is back at the menu, not in the field, so r opens the entry
    // again; a small letter serves as well as a capital. The first Escape closes that entry and
    // the second the menu.
    keys.keys({key::Enter, ' ', 'r', key::Escape, key::Escape});
    EXPECT_EQ(getstud(), -1);
    EXPECT_EQ(errors(), std::vector<std::string>{"Q.I.D record not found!"});
    EXPECT_EQ(keys.remaining(), 0u);
    const std::size_t error = first("with the error box", error_box);
    // Guards the subtraction below: the index is unsigned, and 0 - 1 would wrap round.
    ASSERT_GT(error, 0u);
    EXPECT_EQ(shots.at(error - 1).row(14, 50, 55), "989999");  // the field as Enter ended it
    const std::size_t back = first("without the error box after it", no_error_box, error);
    const test::Shot& menu = shots.at(back);
    EXPECT_EQ(menu.row(14, 26, 49), shots[0].row(14, 26, 49));  // the entry window is gone
    // The bar left Name for the identifier line when R was pressed and is still there after the
    // failed search.
    EXPECT_EQ(menu.cell(58, 7).attr, 13);
    EXPECT_EQ(menu.cell(58, 8).attr, 13 ^ 127);
    const test::Shot& again =
        shots.at(first("with the identifier field again", identifier_field, back));
    EXPECT_EQ(again.row(14, 50, 55), "98    ");  // starts again from the year
    EXPECT_EQ(stud_name(), "");
}

TEST_F(Lookup, ARecordTheFileDoesNotHoldIsNoMatch) {
    // The count promises two records; the file holds one.
    make_files(named({"A", "B"}), {});
    auto bytes = dir.read("mas98.rec");
    // The cut falls exactly where record 1 starts, so no byte of it is left while the header goes
    // on counting two.
    bytes.resize(static_cast<std::size_t>(rec::person_offset(1)));
    dir.write("mas98.rec", bytes);
    ASSERT_TRUE(studptr.open(studfile));
    ASSERT_EQ(totalstud, 2);
    // Home leaves an empty identifier to search for, which a record of zeros would equal. The
    // result must still be the count, 2, and not index 1.
    keys.keys({Home, key::Enter, ' '});
    EXPECT_EQ(srchRef(), 2);  // the missing record reads as zeros, an empty identifier
    EXPECT_EQ(errors(), std::vector<std::string>{"Q.I.D record not found!"});
}

TEST_F(Lookup, NoUsableRecordsMeansEverySearchFails) {
    struct Case {
        const char* what;
        const char* count;
        int totalstud;
    } cases[] = {
        {"an empty person file", "00000", 0},
        {"a count that is not digits", "12x45", -1},
    };
    for (const Case& c : cases) {
        shots.clear();
        recwriter::PersonFileOptions header;
        header.count = c.count;
        // The file holds ANNA in both cases, so finding her would mean that the search ignored the
        // count in the header.
        dir.write("mas98.rec", recwriter::person_file(named({"ANNA"}), header));
        std::strcpy(studfile, "mas98.rec");
        ASSERT_TRUE(filetest()) << c.what;
        ASSERT_EQ(totalstud, c.totalstud) << c.what;
        ASSERT_TRUE(studptr.open(studfile));
        shots.clear();
        keys.keys({'N'});
        keys.type("anna");
        // The two failures return to different places: after the name's error box an Escape is
        // needed to leave the field, while after the identifier's box the menu is back and the
        // last Escape ends it.
        keys.keys({key::Enter, ' ', key::Escape, 'R', key::Enter, ' ', key::Escape});
        EXPECT_EQ(getstud(), -1) << c.what;
        EXPECT_EQ(errors(),
                  (std::vector<std::string>{"No such Person!", "Q.I.D record not found!"}))
            << c.what;
        EXPECT_EQ(keys.remaining(), 0u) << c.what;
    }
}

}  // namespace

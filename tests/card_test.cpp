// The personal data card as drawn: its fixed part and the values of a record.
#include "features/card.hpp"

#include <cstring>

#include "lookup_fixture.hpp"
#include "screen/winclass.hpp"

namespace {

using recwriter::person;

// The attribute letters of the card's pictures: black, light grey, light
// blue, light green, light cyan, yellow, white (all on black).
const test::Legend kColours{
    {{'-', 0}, {'g', 7}, {'B', 9}, {'G', 10}, {'C', 11}, {'Y', 14}, {'W', 15}}};

// The card's fixed part over a cleared light grey screen: the frame and lines
// in light blue, the title in light cyan, the labels in white ("Male ",
// "Female", "CM" and "KG" light grey), each blank field yellow on black.
const std::vector<std::string> kForm = {
    "                                                                                ",
    " ╔════════════════════════════════════════════════════════════════════════════╗ ",
    " ║           E A S Y  Q U O R V A L E N T  P E R S O N A L  D A T A           ║ ",
    " ║────────────────────────────────────────────────────────────────────────────║ ",
    " ║ NAME :                                           REFERENCE NO. : 98-       ║ ",
    " ║────────────────────────────────────────────────────────────────────────────║ ",
    " ║         RACE :                            AGE :      SEX :  Male   Female  ║ ",
    " ║                                                                            ║ ",
    " ║STATE/COUNTRY :                         HEIGHT :    CM    WEIGHT :    KG    ║ ",
    " ║                                                                            ║ ",
    " ║    CITY/TOWN :                     OCCUPATION :                            ║ ",
    " ║                                                                            ║ ",
    " ║EMAIL/ADDRESS :                                                             ║ ",
    " ║                                                                            ║ ",
    " ║────────────────────────────────────────────────────────────────────────────║ ",
    " ║  README:                                                                   ║ ",
    " ║                                                                            ║ ",
    " ║                                                                            ║ ",
    " ║                                                                            ║ ",
    " ║                                                                            ║ ",
    " ║                                                                            ║ ",
    " ╚════════════════════════════════════════════════════════════════════════════╝ ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
};
// One letter for each cell of kForm, in the same rows and columns, so a change to one table needs
// the same change in the other. A blank field and the empty window around it are both spaces in
// kForm; only the letters here, Y against -, fix where a field starts and how wide it is. In row 5
// the label "NAME :" takes columns 4 to 9 and its field the 28 columns from 10.
const std::vector<std::string> kFormColours = {
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
    "gBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBg",
    "gB-----------CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC-----------Bg",
    "gBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBg",
    "gB-WWWWWWYYYYYYYYYYYYYYYYYYYYYYYYYYYY---------------WWWWWWWWWWWWWWWWWWWYYYYYY-Bg",
    "gBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBg",
    "gB---------WWWWWWYYYYYYYYYYYYYYYYYYYY--------WWWWWYY----WWWWWY-gggggY-gggggg--Bg",
    "gB----------------------------------------------------------------------------Bg",
    "gBWWWWWWWWWWWWWWWYYYYYYYYYYYYYYYYYYYY-----WWWWWWWWYYY-gg----WWWWWWWWYYY-gg----Bg",
    "gB----------------------------------------------------------------------------Bg",
    "gB----WWWWWWWWWWWYYYYYYYYYYYYYYYYYYYY-WWWWWWWWWWWWYYYYYYYYYYYYYYYYYYYYYYYYYY--Bg",
    "gB----------------------------------------------------------------------------Bg",
    "gBWWWWWWWWWWWWWWWYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY--Bg",
    "gB---------------YYYYYYYYYYYYYYYYYYYY-----------------------------------------Bg",
    "gBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBg",
    "gB--WWWWWWW-------------------------------------------------------------------Bg",
    "gB--YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY--Bg",
    "gB--YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY--Bg",
    "gB--YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY--Bg",
    "gB--YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY--Bg",
    "gB--YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY--Bg",
    "gBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBg",
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
};

// The card of a record with every field set: each value in light green at
// its field, aux2 over "STATE/COUNTRY :" from its 9th character and aux1 over
// the e-mail from its 32nd.
const std::vector<std::string> kFullCard = {
    "                                                                                ",
    " ╔════════════════════════════════════════════════════════════════════════════╗ ",
    " ║           E A S Y  Q U O R V A L E N T  P E R S O N A L  D A T A           ║ ",
    " ║────────────────────────────────────────────────────────────────────────────║ ",
    " ║ NAME :ANNA MARIA SMITH                           REFERENCE NO. : 98-980042 ║ ",
    " ║────────────────────────────────────────────────────────────────────────────║ ",
    " ║         RACE :ASIAN                       AGE :34    SEX :M Male F Female  ║ ",
    " ║                                                                            ║ ",
    " ║STATE/COAUXRY :NEW SOUTH WALES          HEIGHT :165 CM    WEIGHT :58  KG    ║ ",
    " ║                                                                            ║ ",
    " ║    CITY/TOWN :SYDNEY               OCCUPATION :TEACHER                     ║ ",
    " ║                                                                            ║ ",
    " ║EMAIL/ADDRESS :anna.smith@example.org / 12 LonAUX-1d                        ║ ",
    " ║               NSW 2042                                                     ║ ",
    " ║────────────────────────────────────────────────────────────────────────────║ ",
    " ║  README:                                                                   ║ ",
    " ║  Line one.                                                                 ║ ",
    " ║  Line two.                                                                 ║ ",
    " ║  Line three.                                                               ║ ",
    " ║  Line four.                                                                ║ ",
    " ║  eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee  ║ ",
    " ╚════════════════════════════════════════════════════════════════════════════╝ ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
};
// A value recolours just the cells it covers, and the rest of its field stays yellow: the 16
// characters of "ANNA MARIA SMITH" are followed by 12 Y, which together make the 28 cells of the
// blank field. In row 9 the three G inside the white label are aux2, at columns 11 to 13. If the
// sample record's values change in length, these runs change with them.
const std::vector<std::string> kFullCardColours = {
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
    "gBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBg",
    "gB-----------CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC-----------Bg",
    "gBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBg",
    "gB-WWWWWWGGGGGGGGGGGGGGGGYYYYYYYYYYYY---------------WWWWWWWWWWWWWWWWWWWGGGGGG-Bg",
    "gBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBg",
    "gB---------WWWWWWGGGGGYYYYYYYYYYYYYYY--------WWWWWGG----WWWWWG-gggggG-gggggg--Bg",
    "gB----------------------------------------------------------------------------Bg",
    "gBWWWWWWWWGGGWWWWGGGGGGGGGGGGGGGYYYYY-----WWWWWWWWGGG-gg----WWWWWWWWGGY-gg----Bg",
    "gB----------------------------------------------------------------------------Bg",
    "gB----WWWWWWWWWWWGGGGGGYYYYYYYYYYYYYY-WWWWWWWWWWWWGGGGGGGYYYYYYYYYYYYYYYYYYY--Bg",
    "gB----------------------------------------------------------------------------Bg",
    "gBWWWWWWWWWWWWWWWGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGYYYYYYYYYYYYYYYYYYYYYY--Bg",
    "gB---------------GGGGGGGGYYYYYYYYYYYY-----------------------------------------Bg",
    "gBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBg",
    "gB--WWWWWWW-------------------------------------------------------------------Bg",
    "gB--GGGGGGGGGYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY--Bg",
    "gB--GGGGGGGGGYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY--Bg",
    "gB--GGGGGGGGGGGYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY--Bg",
    "gB--GGGGGGGGGGYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY--Bg",
    "gB--GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG--Bg",
    "gBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBg",
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
};

// Adds nothing to the lookup fixture; TEST_F takes the suite's name from the class, so the card
// tests need one of their own.
class Card : public test::LookupTest {};

// Draws the form by itself, with no record and no lookup, so a failure here lies in the fixed part
// and not in the values.
TEST_F(Card, FormHasItsLabelsRulesAndBlanks) {
    // The window has to be open before payform draws into it. Its frame starts at column 2, row 2
    // and is 78 wide and 21 high, so it ends at column 79, row 22, and what is drawn inside starts
    // at column 3, row 3.
    WinClass paywin(2, 2, 78, 21, 0, 9, "");
    paywin.open();
    payform();
    // Text and colours are compared apart, because a space of the wrong colour would pass the
    // first check.
    EXPECT_TRUE(test::same_picture(kForm, test::picture(screen)));
    EXPECT_TRUE(test::same_picture(kFormColours, test::colours(screen, kColours)));
    // The current attribute outlives the call and colours whatever is written next. 112 is 7 * 16
    // + 0, black on light grey, so code that draws values after the form has to set its own colour
    // first.
    EXPECT_EQ(screen.attribute(), 112);
}

// Goes the whole way from the lookup menu to the card and back by scripted keys, then judges the
// card from the screen kept at the read where it was showing.
TEST_F(Card, EveryValueOfAFullRecordStandsAtItsCell) {
    // 37 characters, chosen to outlast aux1: the first 31 end in "Lon", aux1 covers the next five,
    // "g Roa", and the last "d" stays visible behind it.
    const std::string email = "anna.smith@example.org / 12 Long Road";
    make_files({person({{"idno", "980042"},
                        {"name", "ANNA MARIA SMITH"},
                        {"age", "34"},
                        {"male_mark", "M"},
                        {"female_mark", "F"},
                        {"height", "165"},
                        {"weight", "58"},
                        {"state", "NEW SOUTH WALES"},
                        {"city", "SYDNEY"},
                        {"occupation", "TEACHER"},
                        {"race", "ASIAN"},
                        {"email", email},
                        {"address2", "NSW 2042"},
                        {"readme1", "Line one."},
                        {"readme2", "Line two."},
                        {"readme3", "Line three."},
                        {"readme4", "Line four."},
                        {"readme5", std::string(72, 'e')},
                        {"aux1", "AUX-1"},
                        {"aux2", "AUX"}})},
               {"SYDNEY"});
    // The whole script is queued before payment is called, since payment takes its keys from it
    // while it runs. R picks the lookup by reference number; the number is typed without its
    // leading 98, and the record found is 980042.
    keys.keys({'R'});
    keys.type("0042");
    // Enter ends the entry, the space closes the card and Escape leaves the menu that comes back,
    // which lets payment return.
    keys.keys({key::Enter, ' ', key::Escape});
    // Taken after make_files and before payment, so that the comparison at the end covers only
    // what the call itself changed.
    const auto before = snapshot();
    payment('V');

    // A key left over would mean that the lookup ended before the script did, and the shots below
    // would not be the ones meant.
    EXPECT_EQ(keys.remaining(), 0u);
    // The card is gone again when payment returns, so it is looked for among the shots. The index
    // also serves as the start of the later search for a screen without the card; from the
    // beginning, that search could stop at the menu shown before the card.
    const std::size_t shown = first("with the card", card_on);
    const test::Shot& card = shots.at(shown);
    EXPECT_TRUE(test::same_picture(kFullCard, test::picture(card.screen)));
    EXPECT_TRUE(test::same_picture(kFullCardColours, test::colours(card.screen, kColours)));
    // These three rows are also part of the full picture; checked alone, they name the cell that
    // went wrong. The form supplies "98-" and the record all six characters "980042", so 98 stands
    // there twice.
    EXPECT_EQ(card.row(5, 53, 77), "REFERENCE NO. : 98-980042");
    EXPECT_EQ(card.row(9, 3, 17), "STATE/COAUXRY :");
    // 31 characters of e-mail and 5 of aux1 make 36, which are columns 18 to 53, both ends
    // included.
    EXPECT_EQ(card.row(13, 18, 18 + 35), email.substr(0, 31) + "AUX-1");
    // Both files are still open while the card waits for its key; the checks after this one want
    // the streams closed once payment has returned.
    EXPECT_TRUE(card.person_open && card.directory_open);
    // The next lookup starts on "Name".
    EXPECT_EQ(shots.at(first("after the card", card_gone, shown)).cell(58, 7).attr, 13 ^ 127);
    EXPECT_FALSE(studptr.is_open());
    EXPECT_FALSE(clsptr.is_open());
    EXPECT_TRUE(snapshot() == before);
}

// The lookup menu takes the mouse; the entry field and the card do not, so
// that the terminal's own selection works there: the wheel and a click on
// the card do nothing, and the key after them closes it.
TEST_F(Card, OnlyTheMenuTakesTheMouse) {
    make_files({recwriter::person({{"idno", "980042"}, {"name", "ANNA"}})}, {"SYDNEY"});
    keys.keys({'R'});
    keys.type("0042");
    keys.keys({key::Enter, key::mouse::kWheelDown, key::mouse::press(10, 10), ' ', key::Escape});
    payment('V');
    EXPECT_EQ(keys.remaining(), 0u);
    // This must be an ASSERT: the two tables below have ten entries and are indexed by the shot's
    // number, so a longer run would read past their ends.
    ASSERT_EQ(shots.size(), 10u);
    // One entry for each key read: 0 is the menu taking R, 1 to 4 are the digits, 5 is Enter, 6
    // the wheel, 7 the click, 8 the space and 9 the menu again, taking Escape. The mouse is on at
    // 0 and 9 only.
    const bool mouse[] = {true, false, false, false, false, false, false, false, false, true};
    // The card is up at reads 6, 7 and 8. That it still shows at 7 and 8 proves that neither the
    // wheel nor the click closed it.
    const bool card[] = {false, false, false, false, false, false, true, true, true, false};
    for (std::size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].mouse, mouse[i]) << "read " << i;
        EXPECT_EQ(shots[i].shows_card(), card[i]) << "read " << i;
    }
}

// Fills the record buffer directly and calls printpay without a lookup or a form, so that field
// contents can be tried which have no NUL of their own.
TEST_F(Card, ValuesRunOnAsStoredAndStopAtTheRecordsEnd) {
    struct Fill {
        rec::FieldId field;
        std::string bytes;  // copied without a NUL: a full room runs into the next field
    };
    // A position inside the window, counted from 1, and the text expected from there on. Most
    // texts end in a space, which checks that drawing stopped where it should.
    struct Expect {
        int x, y;
        std::string text;
    };
    // In the aux2 case the ten digits take x = 9 to 18 and the state starts at 16, so "NEV" is
    // covered and "ADA" remains at 19 to 21: aux2 has to be drawn after the state. In the aux1
    // case the e-mail starts at 16 and its 32nd character is at 47, where "XYZ" replaces "567".
    struct Case {
        const char* what;
        std::vector<Fill> fills;
        // In the weight case ten characters from x = 67 end exactly at 76, the last column inside
        // the frame. With no NUL after them the drawing goes on into the state, whose "NEVADA"
        // lands at x = 1 of row 8.
        std::vector<Expect> expects;
    } cases[] = {
        {"a 21-character state runs on",
         {{rec::STATE, "ABCDEFGHIJKLMNOPQRSTU"}},
         {{16, 7, "ABCDEFGHIJKLMNOPQRSTU "}}},
        {"aux2 from the label's 9th character reaches the state",
         {{rec::STATE, "NEVADA"}, {rec::AUX2, "0123456789"}},
         {{9, 7, "0123456789ADA "}}},
        {"aux1 covers the e-mail from its 32nd character",
         {{rec::EMAIL, "abcdefghijklmnopqrstuvwxyz0123456789ABCD"}, {rec::AUX1, "XYZ"}},
         {{16, 11, "abcdefghijklmnopqrstuvwxyz01234XYZ89ABCD "}}},
        {"a value past column 76 wraps to the next row",
         {{rec::WEIGHT, "1234567890"}, {rec::STATE, "NEVADA"}},
         {{67, 7, "1234567890"}, {1, 8, "NEVADA "}}},
        {"nothing past the end of the record",
         {{rec::AUX2, std::string(16, 'Z')}},
         {{9, 7, std::string(16, 'Z') + " "}}},
    };
    for (const Case& c : cases) {
        // The fills bring no NUL, so these zeros are what ends a value shorter than its field.
        // Without the clearing, bytes of the case before would show up behind the new ones.
        std::memset(stud, 0, sizeof stud);
        // The copy takes its length from the text and not from the field's room, so a fill that is
        // too long would overwrite the field after it.
        for (const Fill& f : c.fills)
            std::memcpy(stud + rec::kFields[f.field].offset, f.bytes.data(), f.bytes.size());
        // A new window for each case, with no payform: only the values are drawn, and a cell they
        // do not reach stays blank whatever the earlier case wrote there.
        WinClass paywin(2, 2, 78, 21, 0, 9, "");
        paywin.open();
        // printpay draws in the current attribute, so the colour is set here, after the window is
        // opened and before the call. 10 is the light green looked for below.
        con::textattr(10);
        EXPECT_EQ(printpay('V'), 0) << c.what;
        for (const Expect& e : c.expects) {
            // Window positions become screen positions by adding 2, for the window's place and its
            // frame: x = 16, y = 7 is column 18, row 9. The last column is included, so the 22
            // characters of the first case run from 18 to 39.
            const int from = e.x + 2;
            const int to = from + static_cast<int>(e.text.size()) - 1;
            EXPECT_EQ(row(e.y + 2, from, to), e.text) << c.what;
            EXPECT_EQ(attr(from, e.y + 2), 10) << c.what;
        }
        paywin.close();
    }
}

}  // namespace

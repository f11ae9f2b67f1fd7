// The personal data card as drawn: its fixed part and the values of a record.
#include "features/card.hpp"

#include <cstring>

#include "lookup_fixture.hpp"
#include "screen/winclass.hpp"

namespace {

using recwriter::person;

const std::string kTitle = "E A S Y  Q U O R V A L E N T  P E R S O N A L  D A T A";

// The card's inner window, 76 x 19 cells, as it should look.
struct Picture {
    std::vector<std::string> text = std::vector<std::string>(19, std::string(76, ' '));
    std::vector<std::vector<int>> attr = std::vector<std::vector<int>>(19, std::vector<int>(76, 0));

    void put(int x, int y, const std::string& s, int a) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            text[y - 1][x - 1 + i] = s[i];
            attr[y - 1][x - 1 + i] = a;
        }
    }
    void blank(int y, int from, int to) { put(from, y, std::string(to - from + 1, ' '), 14); }
    void rule(int y) { put(1, y, std::string(76, '\xC4'), 9); }
};

// The fixed part: labels, rules and the blank fields they leave.
Picture form() {
    Picture p;
    p.put(12, 1, kTitle, 11);
    p.rule(2);
    p.put(2, 3, "NAME :", 15);
    p.blank(3, 8, 35);
    p.put(51, 3, "REFERENCE NO. : 98-", 15);
    p.blank(3, 70, 75);
    p.rule(4);
    p.put(10, 5, "RACE :", 15);
    p.blank(5, 16, 35);
    p.put(44, 5, "AGE :", 15);
    p.blank(5, 49, 50);
    p.put(55, 5, "SEX :", 15);
    p.blank(5, 60, 60);
    p.put(62, 5, "Male ", 7);
    p.blank(5, 67, 67);
    p.put(69, 5, "Female", 7);
    p.put(1, 7, "STATE/COUNTRY :", 15);
    p.blank(7, 16, 35);
    p.put(41, 7, "HEIGHT :", 15);
    p.blank(7, 49, 51);
    p.put(53, 7, "CM", 7);
    p.put(59, 7, "WEIGHT :", 15);
    p.blank(7, 67, 69);
    p.put(71, 7, "KG", 7);
    p.put(5, 9, "CITY/TOWN :", 15);
    p.blank(9, 16, 35);
    p.put(37, 9, "OCCUPATION :", 15);
    p.blank(9, 49, 74);
    p.put(1, 11, "EMAIL/ADDRESS :", 15);
    p.blank(11, 16, 74);
    p.blank(12, 16, 35);
    p.rule(13);
    p.put(3, 14, "README:", 15);
    for (int y = 15; y <= 19; ++y) p.blank(y, 3, 74);
    return p;
}

void expect_card(const test::Shot& s, const Picture& p) {
    EXPECT_EQ(s.cell(2, 2).ch, 201);
    EXPECT_EQ(s.cell(79, 22).ch, 188);
    EXPECT_EQ(s.cell(2, 2).attr, 9);
    for (int y = 1; y <= 19; ++y) {
        EXPECT_EQ(s.row(y + 2, 3, 78), p.text[y - 1]) << "card row " << y;
        std::vector<int> attrs;
        for (int x = 1; x <= 76; ++x) attrs.push_back(s.cell(x + 2, y + 2).attr);
        EXPECT_EQ(attrs, p.attr[y - 1]) << "card row " << y;
    }
}

class Card : public test::LookupTest {};

TEST_F(Card, FormHasItsLabelsRulesAndBlanks) {
    WinClass paywin(2, 2, 78, 21, 0, 9, "");
    paywin.open();
    payform();
    expect_card({snapshot()}, form());
    EXPECT_EQ(screen.attribute(), 112);
}

TEST_F(Card, EveryValueOfAFullRecordStandsAtItsCell) {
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
    keys.keys({'R'});
    keys.type("0042");
    keys.keys({key::Enter, ' ', key::Escape});
    const auto before = snapshot();
    payment('V');

    Picture p = form();
    p.put(8, 3, "ANNA MARIA SMITH", 10);
    p.put(70, 3, "980042", 10);
    p.put(16, 5, "ASIAN", 10);
    p.put(16, 12, "NSW 2042", 10);
    p.put(49, 5, "34", 10);
    p.put(60, 5, "M", 10);
    p.put(67, 5, "F", 10);
    p.put(16, 11, email, 10);
    p.put(16, 7, "NEW SOUTH WALES", 10);
    p.put(16, 9, "SYDNEY", 10);
    p.put(49, 9, "TEACHER", 10);
    p.put(3, 15, "Line one.", 10);
    p.put(3, 16, "Line two.", 10);
    p.put(3, 17, "Line three.", 10);
    p.put(3, 18, "Line four.", 10);
    p.put(3, 19, std::string(72, 'e'), 10);
    p.put(49, 7, "165", 10);
    p.put(67, 7, "58", 10);
    p.put(47, 11, "AUX-1", 10);
    p.put(9, 7, "AUX", 10);
    ASSERT_EQ(shots.size(), 8u);
    expect_card(shots[6], p);
    EXPECT_EQ(shots[6].row(5, 53, 77), "REFERENCE NO. : 98-980042");
    EXPECT_EQ(shots[6].row(9, 3, 17), "STATE/COAUXRY :");
    EXPECT_EQ(shots[6].row(13, 18, 18 + 35), email.substr(0, 31) + "AUX-1");
    EXPECT_TRUE(shots[6].person_open && shots[6].directory_open);
    EXPECT_EQ(shots[7].cell(58, 7).attr, 13 ^ 127);  // the next lookup starts on "Name"
    EXPECT_FALSE(studptr.is_open());
    EXPECT_FALSE(clsptr.is_open());
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(Card, ValuesRunOnAsStoredAndStopAtTheRecordsEnd) {
    struct Fill {
        rec::FieldId field;
        std::string bytes;  // copied without a NUL: a full room runs into the next field
    };
    struct Expect {
        int x, y;
        std::string text;
    };
    struct Case {
        const char* what;
        std::vector<Fill> fills;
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
        std::memset(stud, 0, sizeof stud);
        for (const Fill& f : c.fills)
            std::memcpy(stud + rec::kFields[f.field].offset, f.bytes.data(), f.bytes.size());
        WinClass paywin(2, 2, 78, 21, 0, 9, "");
        paywin.open();
        con::textattr(10);
        EXPECT_EQ(printpay('V'), 0) << c.what;
        for (const Expect& e : c.expects) {
            const int from = e.x + 2;
            const int to = from + static_cast<int>(e.text.size()) - 1;
            EXPECT_EQ(row(e.y + 2, from, to), e.text) << c.what;
            EXPECT_EQ(attr(from, e.y + 2), 10) << c.what;
        }
        paywin.close();
    }
}

}  // namespace

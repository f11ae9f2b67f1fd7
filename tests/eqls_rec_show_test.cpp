// eqls-rec show: the card of the person entry 1 finds, as text, as a CSV row
// that build reads back, and as a vCard that a packaged parser reads.
#include <gtest/gtest.h>

#include <cstdio>

#include "data/layout.hpp"
#include "eqls_rec/support.hpp"
#include "features/card.hpp"
#include "lookup_fixture.hpp"

namespace {

using rectest::call;
using recwriter::person;

// Runs show on a small generated pair and holds its three forms against independent readers: the
// text against the card the program draws for the same person, the CSV row against build, and the
// vCard against python3-vobject. make_files writes the pair to the current folder, which is why
// the commands name the folder as ".". The tests share persons(), whose order matters, except the
// vCard test, which makes its own people with characters that need escaping, conversion and
// folding.
const std::string kEmail = "anna.smith@example.org";

// Anna is the second person, index 1, which the CSV test relies on when it picks her record. She
// has no readme3, so the text test also covers a gap among the README lines.
std::vector<recwriter::Person> persons() {
    return {person({{"idno", "98B001"}, {"name", "BEN"}}),
            person({{"idno", "98A042"},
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
                    {"email", kEmail},
                    {"address2", "NSW 2042"},
                    {"readme1", "Line one."},
                    {"readme2", "Line two."},
                    {"readme4", "Line four."},
                    {"aux1", "AUX-1"},
                    {"aux2", "AUX"}}),
            // The same name, later in the file: the lookup never reaches it.
            person({{"idno", "98A043"}, {"name", "anna maria smith"}, {"city", "PERTH"}})};
}

class EqlsRecShow : public test::LookupTest {};

// One table drives both checks, so the printed text and the drawn card cannot drift apart
// unnoticed.
TEST_F(EqlsRecShow, PrintsWhatTheCardShowsForTheSamePerson) {
    make_files(persons(), {"SYDNEY"});
    // Looks the person up by name through the keyboard, in small letters, as the first show
    // command below does.
    keys.keys({'N'});
    keys.type("anna maria smith");
    keys.keys({key::Enter, ' ', key::Escape});
    payment('V');
    // Later shots overwrite earlier ones, so this ends as the last shot that shows a card, and
    // null if there was none.
    const test::Shot* card = nullptr;
    for (const test::Shot& s : shots)
        if (s.shows_card()) card = &s;
    ASSERT_NE(card, nullptr);

    // Each line of show, and where its value stands on the card (inner
    // window column and row).
    const struct {
        // The full printed line with its label; value is just the part that is looked for on the
        // card.
        std::string line;
        std::string value;
        int x, y;
    } lines[] = {
        {"NAME : ANNA MARIA SMITH", "ANNA MARIA SMITH", 8, 3},
        {"REFERENCE NO. : 98-98A042", "98A042", 70, 3},
        {"RACE : ASIAN", "ASIAN", 16, 5},
        {"AGE : 34", "34", 49, 5},
        {"Male M", "M", 60, 5},
        {"Female F", "F", 67, 5},
        {"STATE/COUNTRY : NEW SOUTH WALES", "NEW SOUTH WALES", 16, 7},
        {"                AUX", "AUX", 9, 7},
        {"HEIGHT : 165 CM", "165", 49, 7},
        {"WEIGHT : 58 KG", "58", 67, 7},
        {"CITY/TOWN : SYDNEY", "SYDNEY", 16, 9},
        {"OCCUPATION : TEACHER", "TEACHER", 49, 9},
        {"EMAIL/ADDRESS : " + kEmail, kEmail, 16, 11},
        {"                AUX-1", "AUX-1", 47, 11},
        {"                NSW 2042", "NSW 2042", 16, 12},
        {"README: Line one.", "Line one.", 3, 15},
        {"        Line two.", "Line two.", 3, 16},
        {"        Line four.", "Line four.", 3, 18},
    };
    std::string expected;
    // The rows stand in printing order, since the expected output is joined from them. Card row 17
    // is missing because readme3 is empty, and show prints no line for it.
    for (const auto& l : lines) {
        expected += l.line + "\n";
        // Changes inner window positions into those that row() takes: x 8, y 3 become column 10,
        // row 5. The end column is inclusive, so the 16 characters of the name span columns 10 to
        // 25.
        const int col = l.x + 2, row = l.y + 2;
        EXPECT_EQ(card->row(row, col, col + static_cast<int>(l.value.size()) - 1), l.value)
            << l.line;
    }
    const rectest::Outcome shown = call({"show", ".", "98", "--name", "anna maria smith"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, expected);
    EXPECT_EQ(shown.err, "");
    // A number in small letters finds the same person as the stored 98A042.
    EXPECT_EQ(call({"show", ".", "98", "98a042"}).out, expected);
    // Covers the --name= spelling, and that blanks after the name do not matter.
    EXPECT_EQ(call({"show", ".", "98", "--name=ANNA MARIA SMITH   "}).out, expected);
}

TEST_F(EqlsRecShow, SaysWhatTheLookupSays) {
    make_files(persons(), {"SYDNEY"});
    // Near misses: the start of a name, a longer name, a number one character short or long, and
    // one with another beginning. The euro sign has no code page 437 form, yet the answer is that
    // of a failed lookup, not a conversion error.
    const struct {
        std::vector<const char*> args;
        std::string err;
    } cases[] = {
        {{"--name", "ANNA"}, "No such Person!"},
        {{"--name", "ANNA MARIA SMITH WITH A LONGER NAME"}, "No such Person!"},
        {{"--name", "\xE2\x82\xAC"}, "No such Person!"},
        {{"98A04"}, "Q.I.D record not found!"},
        {{"98A0421"}, "Q.I.D record not found!"},
        {{"99A042"}, "Q.I.D record not found!"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> args{"show", ".", "98"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const rectest::Outcome r = call(args);
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.err, "eqls-rec: " + c.err + "\n");
        // A failed lookup leaves standard output empty, so a caller that redirects it gets no
        // partial card.
        EXPECT_EQ(r.out, "");
    }
    // Comes after the loop, whose lookups need both files. The person is still in the person file,
    // but show refuses without the directory file.
    std::remove("sub98.rec");
    const rectest::Outcome card_needs_both = call({"show", ".", "98", "98A042"});
    EXPECT_EQ(card_needs_both.status, 1);
    EXPECT_EQ(card_needs_both.err, "eqls-rec: Cannot open directory record file!\n");
}

TEST_F(EqlsRecShow, CsvIsARowThatBuildReadsBackIntoTheSameRecord) {
    make_files(persons(), {"SYDNEY"});
    const rectest::Outcome csv = call({"show", "--csv", ".", "98", "98A042"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The heading and one row: a single person is printed although the file holds three.
    EXPECT_EQ(rectest::lines_of(csv.out).size(), 2u);
    rectool::RecordFiles files;
    ASSERT_EQ(rectest::make(csv.out, files), "");
    // Built from the same persons as the files on disk, so it stands for the record that show
    // read.
    const std::string original = rectest::bytes(recwriter::person_file(persons()));
    // The rebuilt file holds one person, so its record 0 is compared with record 1 of the
    // original. The headers are left out, as the two files hold different numbers of people.
    EXPECT_EQ(rectest::bytes(files.persons).substr(rec::person_offset(0), rec::kRecordSize),
              original.substr(rec::person_offset(1), rec::kRecordSize));
}

// What python3-vobject reads from a vCard: one "PROPERTY=value" line each.
std::string parsed(const std::string& card) {
    // The script opens this file by name. It reads with newline='' so that Python passes the CRLF
    // line ends on unchanged, and prints addresses and notes with repr so that a line break inside
    // a value shows as \n.
    rectest::spit("card.vcf", card);
    const char* script =
        "import sys, vobject\n"
        "c = vobject.readOne(open('card.vcf', encoding='utf-8', newline='').read(), "
        "validate=True)\n"
        "print('VERSION=' + c.version.value)\n"
        "print('FN=' + c.fn.value)\n"
        "for e in getattr(c, 'email_list', []): print('EMAIL=' + e.value)\n"
        "for a in getattr(c, 'adr_list', []):\n"
        "    v = a.value\n"
        "    print('ADR=' + repr([v.street, v.city, v.region, v.country]))\n"
        "for n in getattr(c, 'note_list', []): print('NOTE=' + repr(n.value))\n";
    return rectest::python(script);
}

TEST_F(EqlsRecShow, VcardIsReadByAnAddressBookParser) {
    // Each \x82 becomes two octets in UTF-8, so the 30 at the end take 60. That pushes the line
    // past the folding limit among two-octet characters, where a careless fold would split one.
    const std::string readme = "Caf\x82 au lait, cr\x88pes; back\\slash " + std::string(30, '\x82');
    make_files(
        {person({{"idno", "98A042"},
                 {"name", "ANNA, SMITH; \\ JR"},
                 {"age", "34"},
                 {"female_mark", "X"},
                 {"email", kEmail},
                 {"address2", "12 Long Road"},
                 {"city", "Z\x81rich"},
                 {"state", "Switzerland"},
                 {"readme1", readme},
                 {"readme3", "third"}}),
         person(
             {{"idno", "98A043"}, {"name", "BEN"}, {"email", "PO Box 7, Lima"}, {"city", "LIMA"}})},
        {"LIMA"});
    const rectest::Outcome first = call({"show", "--vcard", ".", "98", "98A042"});
    ASSERT_EQ(first.status, 0) << first.err;
    // The backslash is doubled here because the script prints notes with repr; the name is printed
    // plainly and keeps its single one.
    const std::string readme_utf8 = "Caf\xC3\xA9 au lait, cr\xC3\xAApes; back\\\\slash " + [] {
        std::string e;
        for (int i = 0; i < 30; ++i) e += "\xC3\xA9";
        return e;
    }();
    // The e-mail address goes to EMAIL and address2 becomes the street. The two filled README
    // lines are joined by one line break, with no blank line for the empty one between them.
    EXPECT_EQ(parsed(first.out),
              "VERSION=4.0\n"
              "FN=ANNA, SMITH; \\ JR\n"
              "EMAIL=" +
                  kEmail +
                  "\n"
                  "ADR=['12 Long Road', 'Z\xC3\xBCrich', 'Switzerland', '']\n"
                  "NOTE='REFERENCE NO. : 98-98A042'\n"
                  "NOTE='AGE : 34'\n"
                  "NOTE='Female X'\n"
                  "NOTE='README: " +
                  readme_utf8 + "\\nthird'\n");
    // CRLF line ends; no line over 75 octets, none starting inside a character.
    std::size_t longest = 0;
    // Walks the output by its CRLF pairs, which must also end the last line; at moves past both
    // characters each time.
    for (std::size_t at = 0; at < first.out.size();) {
        const std::size_t end = first.out.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = first.out.substr(at, end - at);
        // A lone LF would not end a line in this search, so it would turn up inside one.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        longest = std::max(longest, line.size());
        EXPECT_LE(line.size(), 75u) << line;
        if (line.size() > 1 && line[0] == ' ') {
            // A folded line goes on after a leading space. Its next octet must not be a UTF-8
            // continuation octet, 10xxxxxx: 0xA9 & 0xC0 is 0x80 and fails, while the lead octet
            // 0xC3 gives 0xC0 and passes.
            EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80) << line;
        }
        at = end + 2;
    }
    // Shows that the limit was really reached. 74 is enough because a fold before a two-octet
    // character may have to leave the last octet unused.
    EXPECT_GE(longest, 74u) << "nothing was folded";

    // The email field here holds a postal address, so it is expected as the street of ADR and no
    // EMAIL line appears.
    const rectest::Outcome postal = call({"show", "--vcard", ".", "98", "--name", "ben"});
    ASSERT_EQ(postal.status, 0) << postal.err;
    EXPECT_EQ(parsed(postal.out),
              "VERSION=4.0\n"
              "FN=BEN\n"
              "ADR=['PO Box 7, Lima', 'LIMA', '', '']\n"
              "NOTE='REFERENCE NO. : 98-98A043'\n");
}

}  // namespace

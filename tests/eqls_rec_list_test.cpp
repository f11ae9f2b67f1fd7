// eqls-rec list and dirs: the rows of the reader's own report, read from the
// cell model, and the counts of every directory's listing.
#include <gtest/gtest.h>

#include "eqls_rec/support.hpp"
#include "listing_fixture.hpp"
#include "text/cp437_text.hpp"

namespace {

using rectest::call;
using rectest::lines_of;

constexpr int kBars[] = {1, 5, 33, 40, 44, 51, 58, 80};

// The entry rows of the report of directory cls, in order: every row from 5
// to 49 of each page the report waits on, less its column bars, as UTF-8
// with the blanks at its end trimmed; the filler rows after the entries cut.
class EqlsRecListReport : public listing_test::ListingTest {
protected:
    std::vector<std::string> report(const std::string& cls, std::size_t entries) {
        kb.type(cls);
        kb.keys({key::Enter});
        for (std::size_t page = 0; page <= entries / 23; ++page) kb.keys({' '});
        clsrep();
        EXPECT_EQ(kb.remaining(), 0u);
        std::vector<std::string> rows;
        for (const con::Screen& s : kb.waits) {
            if (s.rows() != 50) continue;
            for (int r = 5; r <= 49; r += 2) {
                std::string bytes = listing_test::text(s, r);
                for (int x : kBars)
                    if (bytes[x - 1] == '|') bytes[x - 1] = ' ';
                std::string row = text::cp437_to_utf8(bytes, false);
                while (!row.empty() && row.back() == ' ') row.pop_back();
                rows.push_back(row);
            }
        }
        rows.resize(entries);
        return rows;
    }
};

TEST_F(EqlsRecListReport, ListPrintsTheReportsEntryRowsInOrder) {
    make_files({recwriter::person({{"idno", "98A001"}, {"name", "zed"}, {"city", "OSLO"}}),
                recwriter::person({{"idno", "98A002"},
                                   {"name", "Anna"},
                                   {"age", "31"},
                                   {"female_mark", "X"},
                                   {"state", "OSLO"},
                                   {"city", "oslo"}}),
                recwriter::person({{"idno", "98A003"}, {"name", "Carl"}, {"city", "LIMA"}}),
                recwriter::person({{"idno", "98A004"},
                                   {"name", "B\x94rge"},
                                   {"male_mark", "X"},
                                   {"occupation", "Oslo"}}),
                recwriter::person({{"idno", "98A005"}, {"name", "anna"}, {"race", "OsLo"}}),
                // The name from its 16th character is slice 1.
                recwriter::person({{"idno", "98A006"},
                                   {"name",
                                    "Fifteen letters"
                                    "oslo"}})},
               {"OSLO", "LIMA"});
    // Anna twice, for her state and her city, and anna between, the name
    // order's place for an equal name.
    const std::vector<std::string> expected = report("oslo", 6);
    EXPECT_EQ(expected[0], "   1 Anna                        98A002  31           X   oslo");
    EXPECT_EQ(expected[1], "   2 anna                        98A005");
    EXPECT_EQ(expected[2], "   3 Anna                        98A002  31           X   oslo");

    const rectest::Outcome listed = call({"list", ".", "98", "oslo"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.err, "");
    EXPECT_EQ(lines_of(listed.out), expected);
    EXPECT_EQ(lines_of(listed.out)[3], "   4 B\xC3\xB6rge                       98A004        X");

    const rectest::Outcome csv = call({"list", "--csv", ".", "98", "OSLO"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out,
              "no,name,idno,age,male_mark,female_mark,city\n"
              "1,Anna,98A002,31,,X,oslo\n"
              "2,anna,98A005,,,,\n"
              "3,Anna,98A002,31,,X,oslo\n"
              "4,B\xC3\xB6rge,98A004,,X,,\n"
              "5,Fifteen lettersoslo,98A006,,,,\n"
              "6,zed,98A001,,,,OSLO\n");
}

// 14286 persons who each hold the name in all seven slices: 100002 entries,
// the last three numbered with six digits over the row's first columns.
TEST_F(EqlsRecListReport, ListKeepsTheReportsRowsPastSixDigitRunningNumbers) {
    constexpr int kPersons = 14286;
    std::vector<recwriter::Person> persons;
    for (int k = 0; k < kPersons; ++k) {
        const std::string name = listing_test::format("P%05d---------", (k * 7919) % kPersons);
        persons.push_back(recwriter::person({{"idno", "ABC"},
                                             {"name", name + "ABC"},
                                             {"age", "xxxxxxxxABC"},
                                             {"state", "ABC"},
                                             {"city", "ABC"},
                                             {"occupation", "ABC"},
                                             {"race", "ABC"}}));
    }
    make_files(persons, {"ABC"});
    const std::vector<std::string> expected = report("ABC", 7 * kPersons);
    ASSERT_EQ(expected.back().substr(0, 6), "100002");
    const rectest::Outcome listed = call({"list", ".", "98", "abc"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_TRUE(lines_of(listed.out) == expected) << "the rows differ";
}

// Control bytes in a file that check would fault: the report's writes act on
// them (13 back to column 1, 8 one column left, 7 only rings, 10 leaves the
// row), and list prints the row those writes leave.
TEST_F(EqlsRecListReport, ListPrintsTheRowAFileWithControlBytesLeaves) {
    make_files({recwriter::person({{"idno", "98\r01"},
                                   {"name", "Anna\bX Berg\a"},
                                   {"age", "4\n2"},
                                   {"state", "OSLO"},
                                   {"city", "Ber\rgen\n shown nowhere"}})},
               {"OSLO"});
    const std::vector<std::string> expected = report("OSLO", 1);
    EXPECT_EQ(expected[0], "gen1 AnnX Berg                   98      4                Ber");
    const rectest::Outcome listed = call({"list", ".", "98", "OSLO"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(lines_of(listed.out), expected);
}

// Rows list draws a chunk of cells at a time, each beside the reader's own:
// control bytes the console draws as glyphs rather than acting on them, a
// DEL among plain text, and a male column with no NUL, whose 13 bytes run on
// under the female and city columns drawn after it.
TEST_F(EqlsRecListReport, ListPrintsTheRowsOfBytesTheConsoleDrawsAsTheyAre) {
    make_files({recwriter::person({{"idno", "98\x01\x02"},
                                   {"name",
                                    "Ann\x03\x04\x05\x06\t\x0b\x0c"
                                    "e"},
                                   {"state", "OSLO"},
                                   {"city", "Berg\x94n"}}),
                recwriter::person({{"idno", "98A002"},
                                   {"name", "Bo"},
                                   {"age", "7"},
                                   {"female_mark", "X"},
                                   {"state", "OSLO"},
                                   {"city", "Lu\x7fnd"}})},
               {"OSLO"});
    std::vector<unsigned char> persons = dir.read("mas98.rec");
    const std::string run_on = "ABCDEFGHIJKLM";
    const auto male = static_cast<std::size_t>(rec::person_offset(1) + 48);
    std::copy(run_on.begin(), run_on.end(), persons.begin() + static_cast<long>(male));
    dir.write("mas98.rec", persons);

    const std::vector<std::string> expected = report("OSLO", 2);
    EXPECT_EQ(expected[1],
              "   2 Bo                          98A002  7     ABCDEFGCDEFLu\xE2\x8C\x82ndLM");
    const rectest::Outcome listed = call({"list", ".", "98", "OSLO"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(lines_of(listed.out), expected);
}

// A name of 28 characters, the most its field holds: the text keeps the
// report's columns, which show 26 of them; CSV, meant for scripts, holds it
// whole, and a quote or comma in it is quoted.
TEST_F(EqlsRecListReport, ListCsvHoldsEveryFieldWhole) {
    const std::string longest = "Bartholomew Alexander Jansen";
    const std::string quoted = "Anna-Maria \"Resi\" van, Bergh";
    ASSERT_EQ(longest.size(), 28u);
    ASSERT_EQ(quoted.size(), 28u);
    make_files({recwriter::person({{"idno", "98A001"},
                                   {"name", longest},
                                   {"age", "42"},
                                   {"city", std::string(21, 'C')},
                                   {"state", "OSLO"}}),
                recwriter::person({{"idno", "98A002"}, {"name", quoted}, {"state", "OSLO"}})},
               {"OSLO"});
    const std::vector<std::string> expected = report("OSLO", 2);
    EXPECT_EQ(expected[1],
              "   2 Bartholomew Alexander Jans  98A001  42               " + std::string(21, 'C'));
    const rectest::Outcome listed = call({"list", ".", "98", "OSLO"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(lines_of(listed.out), expected);

    const rectest::Outcome csv = call({"list", "--csv", ".", "98", "OSLO"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out,
              "no,name,idno,age,male_mark,female_mark,city\n"
              "1,\"Anna-Maria \"\"Resi\"\" van, Bergh\",98A002,,,,\n"
              "2," +
                  longest + ",98A001,42,,," + std::string(21, 'C') + "\n");
}

TEST_F(EqlsRecListReport, EveryCountDirsPrintsIsTheRowsListPrints) {
    make_files(
        {recwriter::person({{"idno", "98A001"}, {"city", "Lima"}, {"state", "Peru"}}),
         recwriter::person({{"idno", "98A002"}, {"city", "Lima"}, {"state", "Lima"}}),
         recwriter::person({{"idno", "98A003"}, {"city", "Quito"}, {"occupation", "Chef"}}),
         recwriter::person({{"idno", "98A004"}, {"city", std::string(21, 'L')}})},
        {"Quito", "Peru", "Lima", "Nowhere", "Chef", std::string(23, 'L'), std::string(21, 'L')});
    const rectest::Outcome dirs = call({"dirs", ".", "98"});
    EXPECT_EQ(dirs.status, 0) << dirs.err;
    // Biggest first, file order among equals; a name longer than the
    // directory field is never listed.
    EXPECT_EQ(dirs.out, "3 Lima\n1 Quito\n1 Peru\n1 Chef\n1 " + std::string(21, 'L') +
                            "\n0 Nowhere\n0 " + std::string(23, 'L') + "\n");
    for (const std::string& line : lines_of(dirs.out)) {
        const std::size_t blank = line.find(' ');
        const std::string name = line.substr(blank + 1);
        const rectest::Outcome listed = call({"list", ".", "98", name.c_str()});
        const std::size_t rows = listed.status == 0 ? lines_of(listed.out).size() : 0;
        EXPECT_EQ(std::to_string(rows), line.substr(0, blank)) << name;
    }
    EXPECT_EQ(call({"dirs", "--csv", ".", "98"}).out.substr(0, 37),
              "directory,entries\nLima,3\nQuito,1\nPeru");
}

// A name counts as it is typed from what dirs prints: each glyph turns back
// into its byte, and the entry field drops the blanks at the end, so that a
// name with blanks at its end counts as the name without them where the file
// holds that one, and as nothing where it does not.
TEST_F(EqlsRecListReport, DirsCountsEachNameAsTypedFromWhatItPrints) {
    make_files(
        {recwriter::person({{"idno", "98A001"}, {"city", "Lima"}}),
         recwriter::person({{"idno", "98A002"}, {"city", "J\x81rgen"}, {"state", "a\x01z"}})},
        {"Lima ", "Cusco ", "J\x81rgen", "Lima", "a\x01z"});
    const rectest::Outcome dirs = call({"dirs", ".", "98"});
    EXPECT_EQ(dirs.status, 0) << dirs.err;
    EXPECT_EQ(dirs.out, "1 Lima \n1 J\xC3\xBCrgen\n1 Lima\n1 a\xE2\x98\xBAz\n0 Cusco \n");
    for (const std::string& line : lines_of(dirs.out)) {
        const std::size_t blank = line.find(' ');
        const rectest::Outcome listed = call({"list", ".", "98", line.substr(blank + 1).c_str()});
        const std::size_t rows = listed.status == 0 ? lines_of(listed.out).size() : 0;
        EXPECT_EQ(std::to_string(rows), line.substr(0, blank)) << line;
    }
}

TEST(EqlsRecList, DirsCountsAreTheListsOfTheSample) {
    test::TempDir dir;
    rectest::Capture err;
    ASSERT_EQ(rectool::run_build({rectest::sample_profiles(), std::nullopt, "98", "."}, err.file()),
              0);
    const rectest::Outcome dirs = call({"dirs", ".", "98"});
    ASSERT_EQ(dirs.status, 0) << dirs.err;
    const std::vector<std::string> lines = lines_of(dirs.out);
    EXPECT_GT(lines.size(), 20u);
    for (const std::string& line : lines) {
        const std::size_t count = line.find_first_not_of(' ');
        const std::size_t blank = line.find(' ', count);
        const std::string name = line.substr(blank + 1);
        const rectest::Outcome listed = call({"list", ".", "98", name.c_str()});
        EXPECT_EQ(std::to_string(lines_of(listed.out).size()), line.substr(count, blank - count))
            << name;
    }
}

TEST(EqlsRecList, SaysWhatTheReaderSays) {
    test::TempDir dir;
    const std::vector<unsigned char> persons =
        recwriter::person_file({recwriter::person({{"idno", "980001"}, {"city", "Lima"}})});
    const std::vector<unsigned char> names = recwriter::directory_file({"Lima", "Peru"});
    std::vector<unsigned char> bad_mark = persons;
    bad_mark[0] = 0x12;
    std::vector<unsigned char> bad_count = names;
    bad_count[1] = 'x';
    const struct {
        const char* what;
        std::vector<unsigned char> mas, sub;
        std::vector<const char*> args;
        std::string err;
    } cases[] = {
        {"not a directory name", persons, names, {"Lisbon"}, "No Such Directory!\n"},
        {"a directory nobody is in", persons, names, {"Peru"}, "No Such Directory!\n"},
        {"person file missing", {}, names, {"Lima"}, "Cannot open Q.I.D record file!\n"},
        {"directory file missing", persons, {}, {"Lima"}, "Cannot open directory record file!\n"},
        {"bad mark", bad_mark, names, {"Lima"}, "Invalid Q.I.D record file.\n"},
        {"count not digits",
         persons,
         bad_count,
         {"Lima"},
         "Group record file error!\neqls-rec: No Such Directory!\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("mas98.rec");
        std::filesystem::remove("sub98.rec");
        if (!c.mas.empty()) dir.write("mas98.rec", c.mas);
        if (!c.sub.empty()) dir.write("sub98.rec", c.sub);
        std::vector<const char*> args{"list", ".", "98"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const rectest::Outcome r = call(args);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.err, "eqls-rec: " + c.err) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
    }
    const rectest::Outcome missing = call({"dirs", "no-such-folder", "98"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "eqls-rec: no-such-folder: No such file or directory\n");
}

}  // namespace

// What eqls-rec build tells a publisher of a profiles CSV, as a whole: every
// problem in line order and counted, the closing line, the warnings of a
// build that goes ahead, and the folder as it was before a refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "csv_reader.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"

namespace {

using rectest::call;
using rectest::spit;

// Starts right after the quoted value, so an expectation supplies the column and the value itself,
// as in `age: "4x"`.
const std::string kNotDigits = " is not digits only; a number is digits only, or nothing";
// Ends the closing line of a refused build, newline included, so it comes last in an expected
// text.
const std::string kNothing = "; nothing was written\n";

using Values = std::vector<std::string>;

// One column of a CSV that dump wrote, row by row after its header.
Values column(const std::string& csv, const std::string& name) {
    std::vector<rectool::CsvRow> rows;
    rectool::CsvFault fault;
    // A marker value stands in for the column when the dump does not parse or is empty: the
    // caller's EXPECT_EQ then fails with it in view, and rows[0] below is known to exist.
    if (!rectool::read_csv(csv, rows, fault) || rows.empty()) return {"(not CSV)"};
    // The header is searched for the name; if no cell matches, at ends as the header's length,
    // past the last cell of a row no longer than the header.
    std::size_t at = 0;
    while (at < rows[0].size() && rows[0][at].text != name) ++at;
    Values values;
    // Row 0 is the header, so the values start at row 1. A row too short for the column gives a
    // marker instead of a read past its end, which keeps the result one value per person.
    for (std::size_t r = 1; r < rows.size(); ++r)
        values.push_back(at < rows[r].size() ? rows[r][at].text : "(no such column)");
    return values;
}

// A CSV built into out/, which is not there before.
struct Built {
    // Exit status and the text of both streams, as the command left them.
    rectest::Outcome outcome;
    // Whether out/ exists once the command has returned; a refused build must leave this false.
    bool out_made;
};
// Works on relative paths, so the caller first makes a test::TempDir, and a fresh one for every
// build whose out_made it means to read: an out/ left by an earlier build would count as made.
Built build(const std::string& csv, bool transliterate = false) {
    spit("p.csv", csv);
    std::vector<const char*> args{"build", "p.csv", "--year", "98", "--out", "out"};
    if (transliterate) args.push_back("--transliterate");
    // The order of the members matters: a braced list is evaluated left to right, so the build has
    // run before the folder is looked for.
    Built built{call(args), std::filesystem::exists("out")};
    return built;
}

// The expected text is compared whole, so a problem missing, added or out of order fails the case.
TEST(EqlsRecMessages, TellsEveryProblemInLineOrderAndMakesNothing) {
    const struct {
        const char* what;
        std::string csv;
        std::string err;
    } cases[] = {
        {"quoting faults between value faults, each cutting short its own row",
         "idno,name,age,height,state\n"
         "980001,Ana,4x,170,Peru \n"
         "980002,\"Bo\"x,30,170,\n"
         "980003,Cy,30,1.65,\n"
         "980004,\"Di,30,170,\n"
         "980005,Ed,300,170,\n"
         "980001,Fay,30,170,\n",
         "p.csv:2: age: \"4x\"" + kNotDigits +
             "\n"
             "p.csv:2: state: ends in a blank, which the directory field drops, so it could never "
             "be chosen\n"
             "p.csv:3: name: text after the closing quote\n"
             "p.csv:4: height: \"1.65\"" +
             kNotDigits +
             "\n"
             "p.csv:5: name: a quoted value is not closed\n"
             "p.csv:6: age: \"300\" has 3 digits; the card and the listing show 2\n"
             "p.csv:7: idno: 980001 is already the identifier on line 2\n"
             "eqls-rec: build: 7 problems on 6 lines" +
             kNothing},
        {"a quote never closed: the lines after the one it opens on are read",
         "idno,readme1,age\n"
         "980001,\"never closed,1\n"
         "980002,x,1y\n",
         "p.csv:2: readme1: a quoted value is not closed\n"
         "p.csv:3: age: \"1y\"" +
             kNotDigits + "\neqls-rec: build: 2 problems on 2 lines" + kNothing},
        {"problems of one line in the order of their fields, whatever the columns'",
         "city,age,idno\n"
         "S\xC3\xA3o Paulo,abc,98001\n",
         "p.csv:2: idno: 5 characters; an identifier has 6\n"
         "p.csv:2: age: \"abc\"" +
             kNotDigits +
             "\n"
             "p.csv:2: city: \xC3\xA3 (U+00E3) has no code page 437 form; build --transliterate "
             "writes it as a\n"
             "eqls-rec: build: 3 problems on 1 line" +
             kNothing},
        {"a header and no persons", "idno,name\n",
         "p.csv:1: header: no persons after the header\neqls-rec: build: 1 problem on 1 line" +
             kNothing},
        {"a letter that transliteration grows past the room",
         "idno,name\n980001," + std::string(27, 'a') + "\xC3\x9E\n",
         "p.csv:2: name: \xC3\x9E (U+00DE) has no code page 437 form; build --transliterate "
         "writes it as Th\n"
         "eqls-rec: build: 1 problem on 1 line" +
             kNothing},
    };
    for (const auto& c : cases) {
        // Made anew inside the loop, so that no case sees the p.csv or the output of the one
        // before.
        test::TempDir dir;
        const Built b = build(c.csv);
        EXPECT_EQ(b.outcome.status, 1) << c.what;
        EXPECT_EQ(b.outcome.err, c.err) << c.what;
        EXPECT_FALSE(b.out_made) << c.what;
        // The exact set also rules out a temporary or lock file left beside the CSV.
        EXPECT_EQ(rectest::files_in("."), std::set<std::string>{"p.csv"}) << c.what;
    }
    // Grown by transliteration, the value is refused as any other too long.
    test::TempDir dir;
    // The value is 27 letters and one more, 28 characters, which fits; Th in place of the last
    // makes it 29. The length that counts is therefore the one after transliteration, and the case
    // above, without the option, reports only the letter.
    const Built b = build("idno,name\n980001," + std::string(27, 'a') + "\xC3\x9E\n", true);
    EXPECT_EQ(b.outcome.err,
              "p.csv:2: name: 29 characters, room for 28\n"
              "eqls-rec: build: 1 problem on 1 line" +
                  kNothing);
    EXPECT_FALSE(b.out_made);
}

// Ten lines of one field and kind of problem, then one line for the rest;
// the problems of other fields and kinds are told all the same.
TEST(EqlsRecMessages, CountsARepeatedProblemInsteadOfRepeatingIt) {
    test::TempDir dir;
    std::string csv = "idno,city,age\n";
    std::string expected;
    // Person p stands on line p + 2, below the header. The identifiers run from 100000 to 110499,
    // all distinct and of six characters, so they add no problem of their own.
    for (int p = 0; p < 10500; ++p) {
        const std::string age = p == 3 ? "x" : p % 1000 == 999 ? "100" : "30";
        csv += std::to_string(100000 + p) + ",Troms\xC3\xB8," + age + "\n";
    }
    for (int line = 2; line <= 11; ++line) {
        if (line == 5) expected += "p.csv:5: age: \"x\"" + kNotDigits + "\n";
        expected += "p.csv:" + std::to_string(line) +
                    ": city: \xC3\xB8 (U+00F8) has no code page 437 form; build --transliterate "
                    "writes it as \xC3\xB6\n";
    }
    expected +=
        "p.csv:12: city: and 10490 more lines with the same problem (first at line 12, "
        "last at line 10501)\n";
    // Ages of 3 digits, on lines 1001, 2001, ... 10001: their kind has its own ten.
    for (int line = 1001; line <= 10001; line += 1000)
        expected += "p.csv:" + std::to_string(line) +
                    ": age: \"100\" has 3 digits; the card and the listing show 2\n";
    // 10500 cities, ten ages of 3 digits and one "x" make 10511: problems folded into the tally
    // still count. The ages fall on lines already counted for their city, so the lines stay at
    // 10500.
    expected += "eqls-rec: build: 10511 problems on 10500 lines" + kNothing;
    const Built b = build(csv);
    EXPECT_EQ(b.outcome.status, 1);
    EXPECT_EQ(b.outcome.err, expected);
    EXPECT_FALSE(b.out_made);
}

// Warnings of a build that goes ahead, in line order: both sex marks (the
// card shows both), and the same name twice.
TEST(EqlsRecMessages, WarnsOfBothSexMarksAndTheSameName) {
    test::TempDir dir;
    const Built b = build(
        "idno,name,male_mark,female_mark\n"
        "980001,Ana,M,F\n"
        "980002,Bo,M,\n"
        "980003,Bo,M,F\n"
        "980004,Cy,,F\n");
    EXPECT_EQ(b.outcome.status, 0);
    EXPECT_EQ(b.outcome.err,
              "p.csv:2: female_mark: warning: male_mark is set too; the card and the listing "
              "show both marks\n"
              "p.csv:3: name: warning: Bo is the name on lines 3 and 4, letter case aside; the "
              "name lookup reaches only the first\n"
              "p.csv:4: female_mark: warning: male_mark is set too; the card and the listing "
              "show both marks\n");
    EXPECT_TRUE(b.out_made);
    // Only the pair remains: nothing the build used on the way may stay in the folder.
    EXPECT_EQ(rectest::files_in("out"), (std::set<std::string>{"mas98.rec", "sub98.rec"}));
}

// What was written, as dump shows it, and one warning per letter with the
// number of values it was written in, at the first of them.
TEST(EqlsRecMessages, TransliteratesNamesOfFiveLanguages) {
    test::TempDir dir;
    // Literals are split after some escapes because a hex escape takes in every hex digit that
    // follows: without the split, the b of "bing" would become part of the escape before it.
    const std::string csv =
        "idno,name,city,state\n"
        "980001,Kari Nordmann,Troms\xC3\xB8,Norge\n"  // Norwegian
        "980002,S\xC3\xB8ren Kierkegaard,\xC3\x86r\xC3\xB8sk\xC3\xB8"
        "bing,Danmark\n"                                                        // Danish
        "980003,Jo\xC3\xA3o Concei\xC3\xA7\xC3\xA3o,S\xC3\xA3o Paulo,Brasil\n"  // Portuguese
        "980004,\xC5\x81ucja W\xC3\xB3jcik,\xC5\x81\xC3\xB3"
        "d\xC5\xBA,Polska\n"  // Polish
        "980005,Anton\xC3\xADn Dvo\xC5\x99\xC3\xA1k,Plze\xC5\x88,\xC4\x8C"
        "esko\n";  // Czech
    const Built b = build(csv, true);
    ASSERT_EQ(b.outcome.status, 0) << b.outcome.err;
    EXPECT_EQ(b.outcome.err,
              "p.csv:2: city: warning: \xC3\xB8 written as \xC3\xB6 in 3 values, the first here\n"
              "p.csv:4: name: warning: \xC3\xA3 written as a in 2 values, the first here\n"
              "p.csv:5: name: warning: \xC5\x81 written as L in 2 values, the first here\n"
              "p.csv:5: city: warning: \xC5\xBA written as z in 1 value, the first here\n"
              "p.csv:6: name: warning: \xC5\x99 written as r in 1 value, the first here\n"
              "p.csv:6: state: warning: \xC4\x8C written as C in 1 value, the first here\n"
              "p.csv:6: city: warning: \xC5\x88 written as n in 1 value, the first here\n");
    const rectest::Outcome dump = call({"dump", "out/mas98.rec"});
    ASSERT_EQ(dump.status, 0);
    EXPECT_EQ(column(dump.out, "name"),
              (Values{"Kari Nordmann", "S\xC3\xB6ren Kierkegaard",
                      "Joao Concei\xC3\xA7"
                      "ao",
                      "Lucja W\xC3\xB3jcik", "Anton\xC3\xADn Dvor\xC3\xA1k"}));
    EXPECT_EQ(column(dump.out, "city"), (Values{"Troms\xC3\xB6",
                                                "\xC3\x86r\xC3\xB6sk\xC3\xB6"
                                                "bing",
                                                "Sao Paulo",
                                                "L\xC3\xB3"
                                                "dz",
                                                "Plzen"}));
    EXPECT_EQ(column(dump.out, "state"), (Values{"Norge", "Danmark", "Brasil", "Polska", "Cesko"}));
    // The directory names are made of what was written.
    const rectest::Outcome names = call({"dump", "out/sub98.rec"});
    // Person by person, the state comes before the city, whatever the order of the columns.
    EXPECT_EQ(names.out,
              "Norge\nTroms\xC3\xB6\nDanmark\n\xC3\x86r\xC3\xB6sk\xC3\xB6"
              "bing\nBrasil\nSao "
              "Paulo\nPolska\nL\xC3\xB3"
              "dz\nCesko\nPlzen\n");
}

// A names file is written the same way, so that its names are the ones the
// persons' values became; its warnings follow the profiles'.
TEST(EqlsRecMessages, TransliteratesTheNamesFileToo) {
    test::TempDir dir;
    spit("p.csv", "idno,city\n980001,Troms\xC3\xB8\n");
    spit("names.txt", "Troms\xC3\xB8\nGda\xC5\x84sk\n");
    // Kept without the option, since the same command is run again below to be refused.
    const std::vector<const char*> args{"build", "p.csv", "--year",        "98",
                                        "--out", "out",   "--directories", "names.txt"};
    std::vector<const char*> with = args;
    with.push_back("--transliterate");
    const rectest::Outcome b = call(with);
    ASSERT_EQ(b.status, 0) << b.err;
    // The same letter is warned of once per file, with its own count in each.
    EXPECT_EQ(
        b.err,
        "p.csv:2: city: warning: \xC3\xB8 written as \xC3\xB6 in 1 value, the first here\n"
        "names.txt:1: directory: warning: \xC3\xB8 written as \xC3\xB6 in 1 value, the first "
        "here\n"
        "names.txt:2: directory: warning: \xC5\x84 written as n in 1 value, the first here\n");
    // With a names file the directories are its names in its order: Gdansk is there although no
    // person has it.
    EXPECT_EQ(call({"dump", "out/sub98.rec"}).out, "Troms\xC3\xB6\nGdansk\n");

    const rectest::Outcome refused = call(args);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "p.csv:2: city: \xC3\xB8 (U+00F8) has no code page 437 form; build --transliterate "
              "writes it as \xC3\xB6\n"
              "names.txt:1: directory: \xC3\xB8 (U+00F8) has no code page 437 form; build "
              "--transliterate writes it as \xC3\xB6\n"
              "names.txt:2: directory: \xC5\x84 (U+0144) has no code page 437 form; build "
              "--transliterate writes it as n\n"
              "eqls-rec: build: 3 problems on 3 lines" +
                  kNothing);
}

}  // namespace

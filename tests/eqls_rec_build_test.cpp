// eqls-rec build: the bytes it lays out, the directory names it takes, what
// it refuses, and that a refused or failed build leaves the old files alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "build.hpp"
#include "data/layout.hpp"
#include "eqls_rec/support.hpp"
#include "record_writer.hpp"
#include "support/harness.hpp"

namespace {

using rectest::bytes;
using rectest::files_in;
using rectest::make;
using rectest::slurp;
using rectest::spit;

// Checks layout, directory names and limits in memory: make turns a CSV text, and a names text
// where given, into a RecordFiles or into the text of the refusals, and field_at reads single
// values back from the person bytes. What concerns files on disk goes through run_build inside a
// TempDir, which has to stand before the first spit, as the files are named relative to the
// current directory. Expected directory files come from recwriter or are written out as bytes. The
// texts that make returns are compared whole, so a change of wording in the tool shows here.
std::string field_at(const std::string& file, int record, rec::FieldId id) {
    const auto& f = rec::kFields[id];
    // The record must lie within the file: substr throws when its start is past the end, and gives
    // a shorter piece when the file stops inside the field.
    const std::string room = file.substr(rec::person_offset(record) + f.offset, f.room);
    // When a value fills its room there is no NUL to find; find then gives npos and substr keeps
    // the whole room.
    return room.substr(0, room.find('\0'));
}

TEST(EqlsRecBuild, LaysOutEveryFieldInItsRoom) {
    rectool::RecordFiles files;
    // The columns stand in another order than the fields of a record, and the second person leaves
    // three of them empty, so values have to be placed by column name and not by position.
    const std::string csv =
        "name,idno,city,readme5,aux2\n"
        "Jos\xC3\xA9 Mart\xC3\xADnez,980001,Le\xC3\xB3n,last line,tail\n"
        "Ana,980002,,,\n";
    ASSERT_EQ(make(csv, files, std::nullopt, "97"), "");
    const std::string mas = bytes(files.persons);
    // A header of 128 bytes and 612 for each person, 1352 here.
    ASSERT_EQ(mas.size(), 128u + 2 * 612u);
    // The year 97 is followed by the two persons as five digits, 00002. The literal is split after
    // \x12 because a hex escape takes every hex digit that follows, and would swallow the 9700002.
    // The length of 14 is 2 + 7 + 5.
    EXPECT_EQ(mas.substr(0, 14), std::string("\x34\x12"
                                             "9700002"
                                             "00000",
                                             14));
    EXPECT_EQ(mas.substr(14, 114), std::string(114, '\0'));
    // Each accented letter takes two bytes in the UTF-8 of the CSV and one in the file: \x82, \xA1
    // and \xA2 are its code page 437 forms.
    EXPECT_EQ(field_at(mas, 0, rec::NAME), "Jos\x82 Mart\xA1nez");
    EXPECT_EQ(field_at(mas, 0, rec::IDNO), "980001");
    EXPECT_EQ(field_at(mas, 0, rec::CITY), "Le\xA2n");
    EXPECT_EQ(field_at(mas, 0, rec::README5), "last line");
    EXPECT_EQ(field_at(mas, 0, rec::AUX2), "tail");
    EXPECT_EQ(field_at(mas, 0, rec::STATE), "");
    EXPECT_EQ(field_at(mas, 1, rec::IDNO), "980002");
    // Read at a written-out offset instead of through field_at, so a wrong name offset in kFields,
    // which field_at would follow, shows here. The fourth byte checks that the name ends in a NUL.
    EXPECT_EQ(mas.substr(rec::person_offset(1) + 7, 4), std::string("Ana\0", 4));
    // One directory takes 4 bytes for the count and 41 for the entry, 45 in all. The 9 bytes of
    // the literal include the NUL after the name, and 36 more NULs fill the entry.
    EXPECT_EQ(bytes(files.directories), std::string("001\0Le\xA2n", 9) + std::string(36, '\0'));
}

// A row of printable ASCII is taken as it stands, any other row converted
// value by value: for every field at every length up to past its room, both
// lay the same value or give the same refusal.
TEST(EqlsRecBuild, TakesPrintableRowsAsConvertedOnes) {
    for (int f = 0; f < rec::kFieldCount; ++f) {
        const auto id = static_cast<rec::FieldId>(f);
        // A column of its own beside the field makes the row printable or not.
        const rec::FieldId other = id == rec::AUX2 ? rec::AUX1 : rec::AUX2;
        // These three fields take digits only. With letters every value but the empty one would be
        // refused, and the comparison of accepted values would hardly be reached.
        const bool number = id == rec::AGE || id == rec::HEIGHT || id == rec::WEIGHT;
        // Without this count the test would also pass if every value were refused. An identifier
        // gets exactly one accepted value, abcdef, since it needs six characters and no blank at
        // the end.
        int taken = 0;
        for (int length = 0; length <= rec::kFields[id].room; ++length) {
            // Ending in a blank: refused in an identifier or a name.
            for (const bool blank_last : {false, true}) {
                std::string value;
                // The pattern starts over when it runs out: ten digits are 1234567891, and a
                // follows z. Neighbouring characters differ, so a lost or shifted byte shows in
                // the comparison.
                for (int i = 0; i < length; ++i)
                    value += static_cast<char>(number ? '1' + i % 9 : 'a' + i % 26);
                // The empty value has no last character to replace, so at length 0 both passes try
                // the same row.
                if (blank_last && length > 0) value.back() = ' ';
                // Every CSV needs idno, so it always leads; when it is the field under test it is
                // not added again, as a column named twice is refused.
                const std::string header =
                    std::string("idno,") + rec::kFields[other].name +
                    (id == rec::IDNO ? "" : std::string(",") + rec::kFields[id].name);
                // For an age of two digits the header is idno,aux2,age and the row 980001,e,12, or
                // the same row with an accented e. Only the column aside differs, so any
                // difference in the outcome comes from the way the row was taken.
                const auto csv = [&](const std::string& aside) {
                    return header + "\n" + (id == rec::IDNO ? value : "980001") + "," + aside +
                           (id == rec::IDNO ? "" : "," + value) + "\n";
                };
                rectool::RecordFiles printable, converted;
                const std::string refused = make(csv("e"), printable);
                // The two refusals must agree to the letter. ASSERT stops at the first difference,
                // and the CSV printed with it gives the field and length.
                ASSERT_EQ(make(csv("\xC3\xA9"), converted), refused) << csv("e");
                if (!refused.empty()) continue;
                ++taken;
                EXPECT_EQ(field_at(bytes(printable.persons), 0, id), value) << csv("e");
                EXPECT_EQ(field_at(bytes(converted.persons), 0, id), value) << csv("e");
                // The accented e must come out as its single code page 437 byte, which shows that
                // this row was converted and not copied.
                EXPECT_EQ(field_at(bytes(converted.persons), 0, other), "\x82");
            }
        }
        EXPECT_GT(taken, 0) << rec::kFields[id].name;
    }
}

TEST(EqlsRecBuild, TakesDirectoryNamesFromTheRecordsOncePerNameIgnoringCase) {
    rectool::RecordFiles files;
    // Names are met row by row and, within a row, in the order state, city, occupation, race. The
    // second row adds only Penang and the third nothing. In the fourth, Malaysia as an occupation
    // is the name already taken from a state, since the four fields share one list. The first
    // spelling met is the one kept.
    const std::string csv =
        "idno,state,city,occupation,race\n"
        "980001,Malaysia,Ipoh,Teacher,Asian\n"
        "980002,MALAYSIA,Penang,teacher,\n"
        "980003,,,,Asian\n"
        "980004,Peru,Lima,Malaysia,Mixed\n";
    ASSERT_EQ(make(csv, files), "");
    EXPECT_EQ(bytes(recwriter::directory_file(
                  {"Malaysia", "Ipoh", "Teacher", "Asian", "Penang", "Peru", "Lima", "Mixed"})),
              bytes(files.directories));
}

// A value's key is read from its record a word of eight bytes at a time:
// values that end at, before and after a word's end, and that fill their
// room, each stay a name of their own, and each is the same name again in
// capitals.
TEST(EqlsRecBuild, TakesDirectoryValuesOfEveryLengthUpToTheirRoom) {
    const std::vector<std::string> states = {"a",
                                             "abcdefg",
                                             "abcdefgh",
                                             "abcdefghi",
                                             "abcdefghijklmnop",
                                             "abcdefghijklmnopq",
                                             std::string(21, 's')};
    const std::vector<std::string> races = {"r", "rrrrrrrr", std::string(12, 'r')};
    // The cast matters: toupper takes the value of an unsigned char, and a negative char would be
    // undefined behaviour.
    const auto upper = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    std::string csv = "idno,state,race\n";
    // Fourteen rows: the first seven use each state once, the last seven repeat them in capitals.
    // The three races go round, so from row 3 on, counted from 0, they are repeats as well.
    for (std::size_t i = 0; i < 2 * states.size(); ++i) {
        const bool again = i >= states.size();
        const std::string state = states[i % states.size()], race = races[i % races.size()];
        csv += std::to_string(980000 + i) + "," + (again ? upper(state) : state) + "," +
               (again ? upper(race) : race) + "\n";
    }
    rectool::RecordFiles files;
    ASSERT_EQ(make(csv, files), "");
    // Ten names in the order first met: rows 0 to 2 each bring a state and a race, rows 3 to 6 a
    // state only, and the rows in capitals nothing.
    EXPECT_EQ(
        bytes(files.directories),
        bytes(recwriter::directory_file({states[0], races[0], states[1], races[1], states[2],
                                         races[2], states[3], states[4], states[5], states[6]})));
}

TEST(EqlsRecBuild, TakesDirectoryNamesFromANamesFileInItsOrder) {
    rectool::RecordFiles files;
    // The text starts with a byte order mark, mixes both kinds of line end and has empty lines.
    // None of these may end up in a name or make an entry of its own.
    const std::string names = "\xEF\xBB\xBFZ\xC3\xBCrich\r\n\r\nAsia\nnobody here\n\n";
    // With a names file the records name no directories: Peru is missing from the result. Its
    // trailing blank is accepted here too, whereas without a names file such a blank is refused,
    // as the Mixed case in the next test shows.
    ASSERT_EQ(make("idno,state\n980001,Peru \n", files, names), "");
    EXPECT_EQ(bytes(files.directories),
              bytes(recwriter::directory_file({"Z\x81rich", "Asia", "nobody here"})));
}

// The line that closes a refused build, counted from the lines before it:
// how many, and on how many lines of the files.
std::string closing_line(const std::string& refusals) {
    const std::vector<std::string> lines = rectest::lines_of(refusals);
    std::set<std::string> places;
    for (const std::string& line : lines) {
        const std::size_t colon = line.find(':');
        places.insert(line.substr(0, line.find(':', colon + 1)));
    }
    const auto counted = [](std::size_t n, const std::string& what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    return "eqls-rec: build: " + counted(lines.size(), "problem") + " on " +
           counted(places.size(), "line") + "; nothing was written\n";
}

TEST(EqlsRecBuild, RefusesWhatDoesNotFitAndWritesNothing) {
    const std::string long_name(29, 'n');
    const struct {
        std::string csv;
        std::optional<std::string> names;
        std::string refusals;
    } cases[] = {
        {"idno,name\n980001," + long_name + "\n",
         {},
         "p.csv:2: name: 29 characters, room for 28\n"},
        {"idno,city\n980001,Lima\n980002,S\xC3\xA3o Paulo\n",
         {},
         "p.csv:3: city: \xC3\xA3 (U+00E3) has no code page 437 form; build --transliterate "
         "writes it as a\n"},
        {"idno,readme1\n980001,\"one\nprice \xE2\x82\xAC\"\n",
         {},
         "p.csv:3: readme1: \xE2\x82\xAC (U+20AC) has no code page 437 form\n"},
        {"idno,name\n98001,A\n", {}, "p.csv:2: idno: 5 characters; an identifier has 6\n"},
        {"idno,name\n,A\n", {}, "p.csv:2: idno: 0 characters; an identifier has 6\n"},
        {"idno,name\n9800011,A\n", {}, "p.csv:2: idno: 7 characters; an identifier has 6\n"},
        {"idno,nmae\n980001,A\n", {}, "p.csv:1: nmae: unknown column\n"},
        // A huge header cell is quoted to its first 60 characters.
        {"idno," + std::string(60, 'q') + "\n980001,A\n",
         {},
         "p.csv:1: " + std::string(60, 'q') + ": unknown column\n"},
        {"idno," + std::string(1 << 20, 'q') + "\n980001,A\n",
         {},
         "p.csv:1: " + std::string(60, 'q') + "...: unknown column\n"},
        {"idno,\xE2\x86\x90,\n980001,,\n",
         {},
         "p.csv:1: \xE2\x86\x90: unknown column\np.csv:1: (empty): unknown column\n"},
        {"idno,name,name\n980001,A,B\n", {}, "p.csv:1: name: column named twice\n"},
        {"name\nA\n", {}, "p.csv:1: idno: no such column; every person needs one\n"},
        {"", {}, "p.csv:1: header: no header row\n"},
        {"idno,name\n980001,A,extra\n", {}, "p.csv:2: row: 3 values where the header names 2\n"},
        {"idno,name\n980001\n", {}, "p.csv:2: row: 1 value where the header names 2\n"},
        {"idno,name\n980001,\"open\n", {}, "p.csv:2: name: a quoted value is not closed\n"},
        // A malformed quote cuts short its own row only.
        {"idno,name\n98001,A\n980002,\"x\"y\n",
         {},
         "p.csv:2: idno: 5 characters; an identifier has 6\n"
         "p.csv:3: name: text after the closing quote\n"},
        {"idno\n98000a\n980002\n98000A\n",
         {},
         "p.csv:4: idno: 98000A is already the identifier on line 2\n"},
        {"idno,name\n980001,Ana \n",
         {},
         "p.csv:2: name: ends in a blank, which the search field drops, so it could never be "
         "found\n"},
        {"idno,race\n980001,Mixed \n",
         {},
         "p.csv:2: race: ends in a blank, which the directory field drops, so it could never be "
         "chosen\n"},
        {"idno,name\n980001,A\xFF\n", {}, "p.csv:2: name: not valid UTF-8\n"},
        {std::string("idno,name\n980001,A\0B\n", 21),
         {},
         "p.csv:2: name: a NUL character cannot be stored\n"},
        {"idno\n980001\n", std::string("Asia\n") + std::string(23, 'x') + "\n",
         "names.txt:2: directory: 23 characters; a directory name takes at most 22\n"},
        {"idno\n980001\n", "Asia\nEurope\nASIA\n",
         "names.txt:3: directory: same name as line 1, letter case aside\n"},
        {"idno\n980001\n", "Asia \n",
         "names.txt:1: directory: ends in a blank, which the directory field drops, so it could "
         "never be chosen\n"},
        {"idno\n980001\n", "\xE2\x82\xAC\n",
         "names.txt:1: directory: \xE2\x82\xAC (U+20AC) has no code page 437 form\n"},
        // Control bytes, typed or as the glyphs that stand for them.
        {"idno,readme1\n980001,\"one\ntwo\"\n",
         {},
         "p.csv:2: readme1: a line break, which the card cannot draw: put the text after it into "
         "the next readme field, readme2\n"},
        {"idno,readme4,readme5\n980001,\"a\r\nb\",\"c\nd\"\n",
         {},
         "p.csv:2: readme4: a line break, which the card cannot draw: put the text after it into "
         "the next readme field, readme5\n"
         "p.csv:3: readme5: a line break, which the card cannot draw: readme5 is the last readme "
         "line, so the text must be shorter\n"},
        {"idno,name\n980001,\"A\nB\"\n",
         {},
         "p.csv:2: name: U+000A is a control character, which the card cannot draw\n"},
        {"idno,name,aux1\n980001,A\tB,x\x7F\n",
         {},
         "p.csv:2: name: U+0009 is a control character, which the card cannot draw\n"
         "p.csv:2: aux1: U+007F is a control character, which the card cannot draw\n"},
        {"idno,city\n980001,Li\xE2\x98\xBAma\n",
         {},
         "p.csv:2: city: \xE2\x98\xBA (U+263A) stands for control byte 1, which the card cannot "
         "draw\n"},
        {"idno\n980001\n", "Asia\nH\xE2\x8C\x82me\n",
         "names.txt:2: directory: \xE2\x8C\x82 (U+2302) stands for control byte 127, which the "
         "card cannot draw\n"},
        {"idno,age,email\n980001,1234567890123,ok\n98002,,\n",
         {},
         "p.csv:2: age: 13 characters, room for 11\np.csv:3: idno: 5 characters; an identifier "
         "has 6\n"},
        // Number fields: digits only, no more than their column in the card
        // (and, for the age, the listing) shows.
        {"idno,age\n980001,150\n",
         {},
         "p.csv:2: age: \"150\" has 3 digits; the card and the listing show 2\n"},
        {"idno,age\n980001,-3\n",
         {},
         "p.csv:2: age: \"-3\" is not digits only; a number is digits only, or nothing\n"},
        {"idno,age,height,weight\n980001, 4,1.8,70kg\n",
         {},
         "p.csv:2: age: \" 4\" is not digits only; a number is digits only, or nothing\n"
         "p.csv:2: height: \"1.8\" is not digits only; a number is digits only, or nothing\n"
         "p.csv:2: weight: \"70kg\" is not digits only; a number is digits only, or "
         "nothing\n"},
        {"idno,weight\n980001,1000\n",
         {},
         "p.csv:2: weight: \"1000\" has 4 digits; the card shows 3\n"},
        {"idno,height\n980001,\xC2\xBD\n",
         {},
         "p.csv:2: height: \"\xC2\xBD\" is not digits only; a number is digits only, or "
         "nothing\n"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        spit("p.csv", c.csv);
        spit("mas98.rec", "old persons");
        spit("sub98.rec", "old directories");
        rectool::BuildRequest request{"p.csv", std::nullopt, "98", "."};
        if (c.names) spit("names.txt", *c.names), request.directories = "names.txt";
        rectest::Capture err;
        EXPECT_EQ(rectool::run_build(request, err.file()), 1) << c.csv;
        EXPECT_EQ(err.text(), c.refusals + closing_line(c.refusals)) << c.csv;
        EXPECT_EQ(slurp("mas98.rec"), "old persons");
        EXPECT_EQ(slurp("sub98.rec"), "old directories");
        EXPECT_EQ(files_in(".").size(), c.names ? 4u : 3u) << "a temporary was left behind";
    }
}

TEST(EqlsRecBuild, TakesNumbersOfDigitsWithinTheirColumnsAndEmptyOnes) {
    rectool::RecordFiles files;
    // Three digits are the most for height and weight, two for the age. Values are kept as text,
    // so 07 keeps its zero, and a height of 0 is accepted.
    ASSERT_EQ(make("idno,age,height,weight\n980001,07,180,999\n980002,,,\n980003,9,0,72\n", files),
              "");
    EXPECT_EQ(field_at(bytes(files.persons), 0, rec::AGE), "07");
    EXPECT_EQ(field_at(bytes(files.persons), 0, rec::WEIGHT), "999");
    EXPECT_EQ(field_at(bytes(files.persons), 1, rec::HEIGHT), "");
}

// The name lookup folds a-z only and stops at the first match: every later
// person of a name is warned about, the build goes ahead with status 0.
TEST(EqlsRecBuild, WarnsOfPersonsOfTheSameName) {
    test::TempDir dir;
    spit("p.csv",
         "idno,name\n"
         "980001,Chen Wei\n"
         "980002,Ana\n"
         "980003,CHEN WEI\n"
         "980004,\"Ana\"\n"
         "980005,Jos\xC3\xA9\n"  // \xC3\xA9 and \xC3\x89 are not folded: two names
         "980006,JOS\xC3\x89\n"
         "980007,\n"
         "980008,\n"  // no name is never searched for
         "980009,chen wei\n");
    rectest::Capture err;
    EXPECT_EQ(rectool::run_build({"p.csv", std::nullopt, "98", "."}, err.file()), 0);
    // One warning for each name, placed at the first person who has it and listing every line; the
    // two persons without a name get none.
    EXPECT_EQ(err.text(),
              "p.csv:2: name: warning: Chen Wei is the name on lines 2, 4 and 10, letter case "
              "aside; the name lookup reaches only the first\n"
              "p.csv:3: name: warning: Ana is the name on lines 3 and 5, letter case aside; the "
              "name lookup reaches only the first\n");
    // A warning drops nobody: all nine persons are in the file, those of the same name included.
    EXPECT_EQ(slurp("mas98.rec").size(), 128u + 9 * 612u);
}

// Among tens of thousands of persons, whose identifiers and names share
// parts of their hashes, only the same identifier and the same name are
// found again, letter case aside.
TEST(EqlsRecBuild, FindsTheSameIdentifierAndNameAmongThousands) {
    std::string csv = "idno,name\n";
    for (int i = 0; i < 32000; ++i) {
        char idno[8];
        // Six characters and the closing NUL fit in the buffer, and the leading zeros give each
        // identifier its six characters, from a00000 to a31999.
        std::snprintf(idno, sizeof idno, "a%05d", i);
        csv += std::string(idno) + ",Person " + std::to_string(i) + "\n";
    }
    csv += "b00000,PERSON 12345\n";
    rectool::RecordFiles files;
    ASSERT_EQ(make(csv, files), "");
    EXPECT_EQ(files.warnings,
              "p.csv:12347: name: warning: Person 12345 is the name on lines 12347 and 32002, "
              "letter case aside; the name lookup reaches only the first\n");
    EXPECT_EQ(make(csv + "A00007,Someone\n", files),
              "p.csv:32003: idno: A00007 is already the identifier on line 9\n");
}

// The tables of identifiers and of names keep 16 bits of a hash in a slot
// and read the record where they agree: 100030 and 112507, and "Name 106"
// and "Name 1386", land in the same slot of the eight that two persons get,
// with the same 16 bits, and are still told apart.
TEST(EqlsRecBuild, TellsApartIdentifiersAndNamesWhoseHashesAgreeInPart) {
    rectool::RecordFiles files;
    // The pairs were found for one particular hash and table size. If either changes, this test
    // still passes but no longer reaches the case it is for, and new pairs are needed.
    EXPECT_EQ(make("idno,name\n100030,Name 106\n112507,Name 1386\n", files), "");
    EXPECT_EQ(files.persons.size(), 128u + 2 * 612u);
    // An empty text means that the two names were not taken for one.
    EXPECT_EQ(files.warnings, "");
}

TEST(EqlsRecBuild, HoldsAtMost32767PersonsAnd999Directories) {
    std::string csv = "idno,city\n";
    // The city column stays empty, so no directory is made and only the number of persons is at
    // its limit.
    for (int i = 0; i < rec::kMaxPersons; ++i) csv += std::to_string(100000 + i) + ",\n";
    rectool::RecordFiles files;
    ASSERT_EQ(make(csv, files), "");
    EXPECT_EQ(files.persons.size(), 128u + 612u * rec::kMaxPersons);
    EXPECT_EQ(make(csv + "200000,\n", files), "p.csv:32769: row: more than 32767 persons\n");

    // Two texts with 999 different names each: one names file, and one CSV where each person
    // brings a new city.
    std::string names, cities = "idno,city\n";
    for (int i = 0; i < rec::kMaxDirectories; ++i) {
        names.append("d").append(std::to_string(i)).append("\n");
        cities += std::to_string(100000 + i) + ",c" + std::to_string(i) + "\n";
    }
    ASSERT_EQ(make("idno\n980001\n", files, names), "");
    EXPECT_EQ(files.directories.size(), 4u + 41u * rec::kMaxDirectories);
    EXPECT_EQ(make("idno\n980001\n", files, names + "again\nand again\n"),
              "names.txt:1000: directory: more than 999 directories\n");
    ASSERT_EQ(make(cities, files), "");
    EXPECT_EQ(make(cities + "200000,c0\n200001,one more\n", files),
              "p.csv:1002: city: more than 999 directories\n");
}

TEST(EqlsRecBuild, WritesBothFilesOrNeither) {
    test::TempDir dir;
    spit("p.csv", "idno,city\n980001,Lima\n");
    // A folder where the directory file should go: its rename fails after the
    // person file's has been made.
    std::filesystem::create_directories("out/sub98.rec/busy");
    rectest::Capture err;
    EXPECT_EQ(rectool::run_build({"p.csv", std::nullopt, "98", "out"}, err.file()), 1);
    // This Capture gathers the output of all the runs in the test, so only the presence of the
    // path is checked, not the whole text.
    EXPECT_NE(err.text().find("out/sub98.rec: "), std::string::npos) << err.text();
    // There was no person file before, so undoing the build means removing the new one; only the
    // folder in the way remains.
    EXPECT_EQ(files_in("out"), std::set<std::string>{"sub98.rec"});

    // The same failure with a person file already there: this time the old one has to be back with
    // its contents, and no temporary beside it.
    spit("out/mas98.rec", "old persons");
    EXPECT_EQ(rectool::run_build({"p.csv", std::nullopt, "98", "out"}, err.file()), 1);
    EXPECT_EQ(slurp("out/mas98.rec"), "old persons");
    EXPECT_EQ(files_in("out"), (std::set<std::string>{"mas98.rec", "sub98.rec"}));

    // With the folder out of the way the same request succeeds, so the two failed builds left
    // nothing behind that blocks a later one.
    std::filesystem::remove_all("out/sub98.rec");
    EXPECT_EQ(rectool::run_build({"p.csv", std::nullopt, "98", "out"}, err.file()), 0);
    EXPECT_EQ(slurp("out/mas98.rec").size(), 128u + 612u);
    EXPECT_EQ(slurp("out/sub98.rec").substr(0, 8), std::string("001\0Lima", 8));
    EXPECT_EQ(files_in("out"), (std::set<std::string>{"mas98.rec", "sub98.rec"}));
}

// --out names a folder that is not there yet: it is made, parents and all,
// with the mode the umask leaves; one that cannot be made is refused.
TEST(EqlsRecBuild, MakesTheOutFolderWhenMissing) {
    test::TempDir dir;
    spit("p.csv", "idno,city\n980001,Lima\n");
    spit("plain", "a file");
    // The umask belongs to the whole process, so it is put back after the loop. The loop uses
    // EXPECT and not ASSERT, which would return from the test before that.
    const mode_t umask_was = ::umask(027);
    // The order matters: the second case needs the folder that the first has made. In the third a
    // plain file stands where a parent should be, and the message names that file, not the whole
    // path asked for.
    const struct {
        const char* out;
        int status;
        const char* err;
    } cases[] = {
        {"new/deeper", 0, ""},
        {"new//deeper/", 0, ""},  // there now: left as it is
        {"./plain/out", 1, "eqls-rec: ./plain: Not a directory\n"},
    };
    for (const auto& c : cases) {
        rectest::Capture err;
        EXPECT_EQ(rectool::run_build({"p.csv", std::nullopt, "98", c.out}, err.file()), c.status)
            << c.out;
        EXPECT_EQ(err.text(), c.err) << c.out;
    }
    ::umask(umask_was);
    EXPECT_EQ(files_in("new/deeper"), (std::set<std::string>{"mas98.rec", "sub98.rec"}));
    // Both the parent and the last folder are checked, since each is made by the build.
    for (const char* folder : {"new", "new/deeper"}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder, &st), 0);
        // The mask drops the file type and keeps the permission bits: 0777 without the 027 of the
        // umask is 0750.
        EXPECT_EQ(st.st_mode & 07777, 0750u) << folder;
    }
    EXPECT_EQ(slurp("plain"), "a file");
}

TEST(EqlsRecBuild, ReportsFilesItCannotRead) {
    test::TempDir dir;
    rectest::Capture err;
    EXPECT_EQ(rectool::run_build({"missing.csv", std::nullopt, "98", "."}, err.file()), 1);
    EXPECT_EQ(err.text(), "eqls-rec: missing.csv: No such file or directory\n");
    // The folder was empty at the start, so a CSV that cannot be read must not leave even a
    // temporary or an empty record file.
    EXPECT_TRUE(files_in(".").empty());
}

}  // namespace

// eqls-rec find: on a generated directory, each set of filters against the
// same question asked of the persons in the test by a plain filter, in the
// order of the direct name insertion of every person; the vCards parsed
// back; the usage errors and the status of nobody found.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "data/layout.hpp"
#include "eqls_rec/support.hpp"
#include "record_writer.hpp"
#include "support/direct_insertion.hpp"
#include "support/harness.hpp"
#include "text/cp437_text.hpp"

namespace {

using rectest::call;
using recwriter::Person;

// Eight spellings of a few names, so that equal names are many and their
// order is the name index's; "Hern\xA0ndez" is Hernández in code page 437.
const char* const kNames[] = {
    "Ann Lee",
    "ANN LEE",
    "Guadalupe Hern\xA0ndez",
    "Bo Chen",
    "ann lee",
    "Zoe Hart",
    "GUADALUPE HERN\xA0NDEZ",
    "Guadalupe Hernandez",
    "Dana Ng",
    "bo chen",
    "Anders Berg",
    "Ann Leeson",
};
// The ages sit on both sides of the limits asked for: 24 and 25, 35 and 36, 19 and 20. " 30 "
// counts as 30 once its spaces are trimmed, while the empty age and "3O", with a letter O, are no
// numbers and fit no range.
const char* const kAges[] = {"25", "35", " 30 ", "24", "36", "", "3O", "40", "19", "20", "61", "7"};
const char* const kHeights[] = {"170", "165", "", "181", "150"};
// "72 " must answer a question for exactly 72, and "x" and the empty weight must answer none.
const char* const kWeights[] = {"60", "55", "72 ", "x", "", "90"};
const char* const kCities[] = {"Ottawa", "TORONTO", "toronto", "Lima", "Z\x81rich", "OTTAWA", ""};
const char* const kStates[] = {"ONTARIO", "PERU", "ontario", "SWITZERLAND"};
const char* const kJobs[] = {"Teacher", "NURSE", "chess coach", ""};
const char* const kRaces[] = {"ASIAN", "asian", "LATINO", ""};
// --about looks for a part of the text, not a word, so "chessboards" answers chess as well.
const char* const kAbout[] = {"I play chess", "CHESS on Sundays", "chessboards", "tennis", ""};

template <std::size_t N>
const char* pick(const char* const (&list)[N], std::size_t i) {
    return list[i % N];
}

// 70 persons whose fields cycle at different rates; person 13 is filed
// under OTTAWA twice, in her state and her city.
std::vector<Person> generated() {
    // Record i is person i, and the tests rely on that when they index `persons` by record number.
    // Names step by 5 through 12 entries, so 12 persons in a row get 12 different names, and i /
    // 12 shifts the next run by one: person 12 takes name 61 % 12 = 1.
    std::vector<Person> persons;
    for (std::size_t i = 0; i < 70; ++i) {
        Person p = recwriter::person({{"idno", "98A" + std::to_string(100 + i)},
                                      {"name", pick(kNames, i * 5 + i / 12)},
                                      {"age", pick(kAges, i)},
                                      {"height", pick(kHeights, i)},
                                      {"weight", pick(kWeights, i)},
                                      {"state", pick(kStates, i)},
                                      {"city", pick(kCities, i)},
                                      {"occupation", pick(kJobs, i / 2)},
                                      {"race", pick(kRaces, i / 3)},
                                      {"email", "p" + std::to_string(i) + "@example.org"}});
        // Remainder 0 is marked male only, 1 female only and 2 both, so a person with both marks
        // must answer either --sex question, and asking for both sexes finds everybody.
        if (i % 3 != 1) p[rec::MALE_MARK] = "X";
        if (i % 3 != 0) p[rec::FEMALE_MARK] = "X";
        p[static_cast<rec::FieldId>(rec::README1 + i % 5)] = pick(kAbout, i / 5);
        persons.push_back(p);
    }
    // Set after the loop because the cycles would give person 13 PERU and no city. Matching in two
    // fields must still list the person once.
    persons[13][rec::STATE] = "OTTAWA";
    persons[13][rec::CITY] = "Ottawa";
    return persons;
}

// The plain questions, one field at a time.
std::string upper(std::string text) {
    // Only a to z change; bytes of accented letters stay as they are, so é and É would remain
    // different here, as would á and a.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}
// An empty part would be found in every text, so the cases below do not ask for one.
bool has(const std::string& text, const std::string& part) {
    return upper(text).find(upper(part)) != std::string::npos;
}
bool same(const std::string& a, const std::string& b) {
    return upper(a) == upper(b);
}
// Works on its own copy, trimming spaces at both ends before it looks at the digits.
std::optional<long> number(std::string text) {
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Any character but a digit makes the field no number, a sign included, so a result is never
    // negative. That is why 0 can stand for an open lower end in the cases below.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // std::stol throws on a value too large for long; the fixture's numbers have three digits at
    // most.
    return std::stol(text);
}
// The lambda copies its arguments because it outlives this call. A field that is no number fails
// even a range with an open end. Such an end is written as 0 or 1000, and 1000 is enough because
// the largest number in the fixture is 181.
std::function<bool(const Person&)> within(rec::FieldId id, long low, long high) {
    return [=](const Person& p) {
        const auto n = number(p[id]);
        return n && *n >= low && *n <= high;
    };
}
// The texts of the listing's slices of a person whose age has at most four
// characters: the identifier, the name from its 16th character, nothing (the
// rest of the age's room), state, city, occupation, race.
bool filed_under(const Person& p, const std::string& name) {
    // The name counts only from its 16th character, and as a whole: "Guadalupe Hernandez" leaves
    // "ndez", which is why NDEZ is a question below. A name of 15 characters or fewer leaves an
    // empty text.
    const std::string& full = p[rec::NAME];
    for (const std::string& text :
         {p[rec::IDNO], full.size() > 15 ? full.substr(15) : "", std::string(), p[rec::STATE],
          p[rec::CITY], p[rec::OCCUPATION], p[rec::RACE]})
        if (same(text, name)) return true;
    return false;
}
// The loop counts in int and casts back, which needs the five README ids to be consecutive.
bool about(const Person& p, const std::string& word) {
    for (int k = rec::README1; k <= rec::README5; ++k)
        if (has(p[static_cast<rec::FieldId>(k)], word)) return true;
    return false;
}

// The listing's entry row of person p numbered n, less its bars: each field
// from its column, as many bytes as the report reads of it.
std::string entry_row(std::size_t n, const Person& p) {
    std::string line(80, ' ');
    // The number is set flush right, ending at the fourth column: 7 goes to index 3, and 12 to
    // index 2. It must have at most four digits, or the subtraction would wrap; the fixture has 70
    // persons.
    const std::string number = std::to_string(n);
    line.replace(4 - number.size(), number.size(), number);
    // Columns count from 1. The order of the entries matters, because a later field writes over an
    // earlier one: the male mark may take columns 48 to 60, into the female mark's 55 and the
    // city's 59.
    const struct {
        rec::FieldId id;
        std::size_t bytes, column;
    } shown[] = {{rec::NAME, 26, 6},       {rec::IDNO, 8, 34},         {rec::AGE, 3, 42},
                 {rec::MALE_MARK, 13, 48}, {rec::FEMALE_MARK, 19, 55}, {rec::CITY, 21, 59}};
    for (const auto& s : shown) {
        const std::string text = p[s.id].substr(0, s.bytes);
        // As many characters are replaced as are written, so the line keeps its 80 columns and
        // later fields land where they should. The longest reach is the city's, which ends at
        // column 79.
        line.replace(s.column - 1, text.size(), text);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Converted last, because the columns count code page bytes, one to a character; in UTF-8 an
    // accented letter takes more than one and would push the following fields out of place.
    return text::cp437_to_utf8(line, false);
}

class EqlsRecFind : public test::ConsoleTest {
protected:
    EqlsRecFind() : persons(generated()) { make_files(persons, {"OTTAWA", "TORONTO"}); }

    // The persons the name browser lists, in its order: the direct insertion
    // of every record, 0 first.
    std::vector<int> name_order() {
        RecordFile file;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(file.open("mas98.rec"));
        std::vector<int> all(persons.size());
        for (std::size_t r = 0; r < all.size(); ++r) all[r] = static_cast<int>(r);
        return test::direct_insertion(file, rec::person_offset(0) + rec::kFields[rec::NAME].offset,
                                      rec::kRecordSize, 31, all);
    }

    // Filled before the files are made from it, and left unchanged afterwards, so that index r
    // keeps meaning record r.
    std::vector<Person> persons;
};

TEST_F(EqlsRecFind, FindsWhatAPlainFilterFindsInTheNameBrowsersOrder) {
    using P = const Person&;
    // `keep` restates in plain C++ what the filters ask. A repeated option becomes an "or",
    // different options an "and". The last two rows are meant to find nobody, and the count after
    // the loop allows for just those.
    const struct {
        std::vector<const char*> filters;
        std::function<bool(P)> keep;
    } cases[] = {
        {{}, [](P) { return true; }},
        {{"--name", "lee"}, [](P p) { return has(p[rec::NAME], "LEE"); }},
        {{"--name", "ann", "--name", "chen"},
         [](P p) { return has(p[rec::NAME], "ANN") || has(p[rec::NAME], "CHEN"); }},
        {{"--age", "30"}, within(rec::AGE, 30, 30)},
        {{"--age", "25-35"}, within(rec::AGE, 25, 35)},
        {{"--age", "36-"}, within(rec::AGE, 36, 1000)},
        {{"--age", "-20"}, within(rec::AGE, 0, 20)},
        {{"--age", "-20", "--age", "40-"},
         [](P p) { return within(rec::AGE, 0, 20)(p) || within(rec::AGE, 40, 1000)(p); }},
        {{"--height", "165-175"}, within(rec::HEIGHT, 165, 175)},
        {{"--weight", "-60"}, within(rec::WEIGHT, 0, 60)},
        {{"--weight", "72"}, within(rec::WEIGHT, 72, 72)},
        {{"--sex", "male"}, [](P p) { return !p[rec::MALE_MARK].empty(); }},
        {{"--sex", "FEMALE"}, [](P p) { return !p[rec::FEMALE_MARK].empty(); }},
        {{"--sex", "Male", "--sex", "female"},
         [](P p) { return !p[rec::MALE_MARK].empty() || !p[rec::FEMALE_MARK].empty(); }},
        {{"--dir", "ottawa"}, [](P p) { return filed_under(p, "OTTAWA"); }},
        {{"--dir", "Lima"}, [](P p) { return filed_under(p, "LIMA"); }},
        {{"--dir", "98A105"}, [](P p) { return filed_under(p, "98A105"); }},
        {{"--dir", "NDEZ"}, [](P p) { return filed_under(p, "NDEZ"); }},
        {{"--state", "Ontario"}, [](P p) { return same(p[rec::STATE], "ONTARIO"); }},
        {{"--city", "ottawa", "--city", "Toronto"},
         [](P p) { return same(p[rec::CITY], "OTTAWA") || same(p[rec::CITY], "TORONTO"); }},
        {{"--city", ""}, [](P p) { return p[rec::CITY].empty(); }},
        {{"--occupation", "CHESS COACH"},
         [](P p) { return same(p[rec::OCCUPATION], "CHESS COACH"); }},
        {{"--race", "asian"}, [](P p) { return same(p[rec::RACE], "ASIAN"); }},
        {{"--about", "chess"}, [](P p) { return about(p, "CHESS"); }},
        {{"--age", "25-35", "--sex", "female", "--city", "ottawa"},
         [](P p) {
             // Person 13 answers with age 35, the female mark and the city set by hand; person 14
             // answers with " 30 ", both marks and Ottawa.
             return within(rec::AGE, 25, 35)(p) && !p[rec::FEMALE_MARK].empty() &&
                    same(p[rec::CITY], "OTTAWA");
         }},
        {{"--name", "ann", "--about", "chess", "--dir", "ONTARIO", "--weight", "50-"},
         [](P p) {
             return has(p[rec::NAME], "ANN") && about(p, "CHESS") && filed_under(p, "ONTARIO") &&
                    within(rec::WEIGHT, 50, 1000)(p);
         }},
        {{"--name", "zz"}, [](P) { return false; }},
        {{"--age", "7", "--state", "peru"}, [](P) { return false; }},
    };
    const std::vector<int> order = name_order();
    const std::vector<std::string> dumped =
        rectest::lines_of(rectest::dump_of(dir.read("mas98.rec")).text);
    std::size_t nonempty = 0;
    for (const auto& c : cases) {
        std::string what = "find";
        for (const char* f : c.filters) what += std::string(" '") + f + "'";
        SCOPED_TRACE(what);
        std::vector<std::string> rows;
        std::string csv = dumped.front() + "\n";
        for (int r : order) {
            if (!c.keep(persons[static_cast<std::size_t>(r)])) continue;
            // The number counts the persons found so far, not the records, so the first match is 1
            // wherever it stands in the file.
            rows.push_back(entry_row(rows.size() + 1, persons[static_cast<std::size_t>(r)]));
            csv += dumped[static_cast<std::size_t>(r) + 1] + "\n";
        }
        nonempty += rows.empty() ? 0 : 1;
        const int status = rows.empty() ? 1 : 0;
        const std::string err = rows.empty() ? "eqls-rec: find: nobody matches\n" : "";
        // `head` is taken by value, so each run adds the filters to its own list. They come after
        // the head, which puts --count before the filters and --csv before the folder: both places
        // must work.
        const auto run = [&c](std::vector<const char*> head) {
            head.insert(head.end(), c.filters.begin(), c.filters.end());
            return call(head);
        };
        const rectest::Outcome text = run({"find", ".", "98"});
        EXPECT_EQ(text.status, status);
        EXPECT_EQ(text.err, err);
        EXPECT_EQ(rectest::lines_of(text.out), rows);
        const rectest::Outcome as_csv = run({"find", "--csv", ".", "98"});
        EXPECT_EQ(as_csv.status, status);
        // With nobody found, not even the header is printed, whereas --count below still prints 0.
        EXPECT_EQ(as_csv.out, rows.empty() ? "" : csv);
        const rectest::Outcome counted = run({"find", ".", "98", "--count"});
        EXPECT_EQ(counted.status, status);
        EXPECT_EQ(counted.err, err);
        EXPECT_EQ(counted.out, std::to_string(rows.size()) + "\n");
    }
    // The two are "zz", which no name contains, and age 7 in Peru. Age 7 falls to persons 11, 23,
    // 35 and so on, whose index leaves 3 when divided by 4, and that state is SWITZERLAND.
    EXPECT_EQ(nonempty, std::size(cases) - 2) << "a question that should find someone found nobody";
}

TEST_F(EqlsRecFind, NamesThatRepeatKeepTheNameBrowsersOrderNotTheFilesOrder) {
    // Every "ann lee" in any case, in the direct insertion's order, which for
    // equal names is not record order.
    std::vector<std::string> expected;
    std::vector<int> in_file;
    for (int r : name_order())
        if (same(persons[static_cast<std::size_t>(r)][rec::NAME], "ANN LEE"))
            expected.push_back(persons[static_cast<std::size_t>(r)][rec::IDNO]);
    for (std::size_t r = 0; r < persons.size(); ++r)
        if (same(persons[r][rec::NAME], "ANN LEE")) in_file.push_back(static_cast<int>(r));
    // Few equal names could agree in both orders by chance; the assertion after it makes sure that
    // the orders do differ, since otherwise the final comparison would prove nothing about ties.
    ASSERT_GT(expected.size(), 3u);
    std::vector<std::string> file_order;
    for (int r : in_file) file_order.push_back(persons[static_cast<std::size_t>(r)][rec::IDNO]);
    ASSERT_NE(expected, file_order) << "the fixture shows no difference";

    const rectest::Outcome found = call({"find", "--csv", ".", "98", "--name", "ann lee"});
    ASSERT_EQ(found.status, 0) << found.err;
    // "Ann Leeson" contains "ann lee" too; only the equal names are compared.
    std::vector<std::string> equal_names;
    // A row belongs to a person when it starts with the identifier and its comma; rfind from
    // position 0 tests just the start. The header matches no one, and the output's order is kept
    // because its lines are the outer loop.
    for (const std::string& line : rectest::lines_of(found.out))
        for (const Person& p : persons)
            if (line.rfind(p[rec::IDNO] + ",", 0) == 0 && same(p[rec::NAME], "ANN LEE"))
                equal_names.push_back(p[rec::IDNO]);
    EXPECT_EQ(equal_names, expected);
}

// What python3-vobject reads from a file of vCards: each card's FN and first
// EMAIL, one line each.
std::string parsed_cards(const std::string& cards) {
    // The cards go through a file because the script opens it by name. It reads with newline='' so
    // that Python leaves the line ends as find wrote them, and validate=True makes the parser
    // reject a card that breaks the format's rules.
    rectest::spit("cards.vcf", cards);
    return rectest::python(
        "import vobject\n"
        "text = open('cards.vcf', encoding='utf-8', newline='').read()\n"
        "for c in vobject.readComponents(text, validate=True):\n"
        "    print(c.fn.value + ' ' + c.email.value)\n");
}

TEST_F(EqlsRecFind, VcardsAreShowsCardsOneAfterTheOtherAndParseBack) {
    const rectest::Outcome found = call({"find", "--vcard", ".", "98", "--name", "hernández"});
    ASSERT_EQ(found.status, 0) << found.err;
    std::string cards, names;
    for (int r : name_order()) {
        const Person& p = persons[static_cast<std::size_t>(r)];
        // `has` does not equate á with a, so the plain side asks for both spellings, while the
        // single accented question to find must match the two.
        if (!has(p[rec::NAME], "HERN\xA0NDEZ") && !has(p[rec::NAME], "HERNANDEZ")) continue;
        cards += call({"show", "--vcard", ".", "98", p[rec::IDNO].c_str()}).out;
        names += text::cp437_to_utf8(p[rec::NAME], false) + " " + p[rec::EMAIL] + "\n";
    }
    // Without a match, both comparisons below would pass on empty text.
    ASSERT_GT(names.size(), 0u);
    EXPECT_EQ(found.out, cards);
    EXPECT_EQ(parsed_cards(found.out), names);
}

TEST_F(EqlsRecFind, UsageErrorsNameTheOptionAndWhatItTakes) {
    const std::string range = " takes N, N-M, N- or -M (whole numbers, N no more than M), not '";
    // Each message is the part between the program's name and the closing hint, which the loop
    // adds. Ranges fail for different reasons: 40-30 runs backwards, "-" has no number, +5 has a
    // sign, and the 19-digit age is refused although it is all digits.
    const struct {
        std::vector<const char*> args;
        std::string message;
    } cases[] = {
        {{"--age", "40-30"}, "find: --age" + range + "40-30'"},
        {{"--age", ""}, "find: --age" + range + "'"},
        {{"--height", "-"}, "find: --height" + range + "-'"},
        {{"--weight", "1-2-3"}, "find: --weight" + range + "1-2-3'"},
        {{"--age", "thirty"}, "find: --age" + range + "thirty'"},
        {{"--age", "+5"}, "find: --age" + range + "+5'"},
        {{"--age", "1234567890123456789"}, "find: --age" + range + "1234567890123456789'"},
        {{"--sex", "other"}, "find: --sex takes male or female, not 'other'"},
        {{"--name", ""}, "find: --name takes a text that is not empty"},
        {{"--about", ""}, "find: --about takes a text that is not empty"},
        {{"--dir", ""}, "find: --dir takes a text that is not empty"},
        {{"--name", "\xCC\x81"}, "find: --name takes a text that is not empty"},  // an accent alone
        {{"--city", "\xE2\x82\xAC"},
         "find: --city takes text of letters and code page 437's characters: \xE2\x82\xAC "
         "(U+20AC) has no code page 437 form and no base letter"},
        {{"--about", "\xF0\x9F\x98\x80"},
         "find: --about takes text of letters and code page 437's characters: \xF0\x9F\x98\x80 "
         "(U+1F600) has no code page 437 form and no base letter"},
        {{"--name", "\xFF"},
         "find: --name takes text of letters and code page 437's characters: not valid UTF-8"},
        // The reader's comparison refuses what the code page lacks, as does
        // --dir always.
        {{"--exact", "--name", "HERN\xC3\x81NDEZ"},
         "find: --name takes text that code page 437 can write: \xC3\x81 (U+00C1) has no code "
         "page 437 form"},
        {{"--dir", "HERN\xC3\x81NDEZ"},
         "find: --dir takes text that code page 437 can write: \xC3\x81 (U+00C1) has no code "
         "page 437 form"},
        {{"--csv", "--count"}, "find: choose one of --csv, --vcard and --count"},
        {{"--vcard", "--csv"}, "find: choose one of --csv, --vcard and --count"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> args{"find", ".", "98"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const rectest::Outcome r = call(args);
        // A usage error gives 2, which keeps it apart from the 1 of a search that finds nobody.
        // Nothing may reach standard output, so a caller reading it gets no partial result.
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, "eqls-rec: " + c.message + "\nTry 'eqls-rec --help'.\n");
        EXPECT_EQ(r.out, "");
    }
    const std::string usage =
        "usage: eqls-rec find [--no-wait] [--exact] DIR YY [FILTER...] [--csv | --vcard | "
        "--count]\n";
    // These texts are given in full, because an unknown option or a missing value ends with the
    // usage line, while a missing or short year code ends with the hint.
    const struct {
        std::vector<const char*> args;
        std::string err;
    } command_lines[] = {
        {{"find", "."},
         "eqls-rec: find: name the folder and the year code\nTry 'eqls-rec --help'.\n"},
        {{"find", ".", "9"},
         "eqls-rec: find: the year code is two letters or digits, for example 98\nTry 'eqls-rec "
         "--help'.\n"},
        {{"find", ".", "98", "--colour", "red"}, "eqls-rec: unknown option --colour; " + usage},
        {{"find", ".", "98", "--age"}, "eqls-rec: no value for --age; " + usage},
    };
    for (const auto& c : command_lines) {
        const rectest::Outcome r = call(c.args);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
    }
    // The same format twice is no conflict.
    EXPECT_EQ(call({"find", ".", "98", "--count", "--count"}).out, "70\n");
}

TEST_F(EqlsRecFind, AMissingPersonFileIsReportedAsTheReaderReportsIt) {
    // The fixture has already written the file, so it is taken away before the call. A missing
    // file must not look like an empty search: the status is 1 in both cases, but --count prints
    // no 0 here and the message differs.
    std::remove("mas98.rec");
    const rectest::Outcome r = call({"find", ".", "98", "--count"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "eqls-rec: Cannot open Q.I.D record file!\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace

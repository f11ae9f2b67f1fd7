// eqls-rec find's text filters as people search: on a directory whose
// names, places and jobs come in several spellings, accents and letter case
// in both the data and the question, each question against a plain filter
// that Python runs over the dumped CSV (Unicode's decomposition for the base
// letters, a regular expression for the `*`s), in the name browser's order.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/layout.hpp"
#include "eqls_rec/support.hpp"
#include "record_writer.hpp"
#include "support/direct_insertion.hpp"
#include "support/harness.hpp"

namespace {

using recwriter::Person;

// Code page 437: \x82 é, \x81 ü, \x9A Ü, \xA1 í, \xA0 á, \xE1 ß, \x92 Æ,
// \x94 ö, \x89 ë. The code page has no Í, Á or ø: a file cannot hold them.
const char* const kNames[] = {
    "Jos\x82 Garc\xA1"
    "a",
    "JOSE GARCIA",
    "jos\x82 garc\xA1"
    "a",
    "Jose Garcia",
    "Anna M\x81ller",
    "ANNA M\x9ALLER",
    "Anna Muller",
    "Lupe Hern\xA0ndez",
    "LUPE HERNANDEZ",
    "Karl Stra\xE1"
    "e",
    "KARL STRASSE",
    "\x92sa Lund",
    "Aesa Lund",
    "Bj\x94rn S\x94rensen",
    "Zo\x89 Hart",
};
// The three names starting with "new " and Newark tell two patterns apart: `NEW *` needs the space
// and leaves Newark out, while `new*` takes all four. The empty city is there for the question
// with an empty value, and `*` must match it too.
const char* const kCities[] = {"New York", "NEW YORK", "new haven", "Newark", "Z\x81rich",
                               "ZURICH",   "K\x94ln",  "M\xA0laga", ""};
// Quebec is written in two literals because a hex escape takes every hex digit after it, and b, e
// and c are hex digits: "\x82bec" would be read as one oversized character.
const char* const kStates[] = {"ONTARIO",
                               "Qu\x82"
                               "bec",
                               "QUEBEC",
                               "qu\x82"
                               "bec"};
// The word engineer stands alone, at the end and at the start of a longer job, so that the place
// of the `*` matters: `*engineer` takes Civil Engineer but not Engineering manager, which
// `*engineer*` takes as well.
const char* const kJobs[] = {"Software Engineer",   "ENGINEER", "engineer", "Civil Engineer",
                             "Engineering manager", "Teacher",  ""};
const char* const kRaces[] = {"Latino", "LATINA", "Asian", "asian", ""};
// With --exact, CAFE must find only the second text, since the é of the first stays a different
// character; without it, both answer. The parentheses mark two adjacent literals as one entry, not
// two with a lost comma.
const char* const kAbout[] = {"I love caf\x82s", "CAFE owner",
                              ("Stra\xE1"
                               "enbahn fan"),
                              "chess", ""};

// N is deduced from the array itself, so a list can grow or shrink without a change here, and the
// index wraps round: with 9 cities, person 10 gets the entry at 1.
template <std::size_t N>
const char* pick(const char* const (&list)[N], std::size_t i) {
    return list[i % N];
}

// Person i becomes record i. The identifiers run from 98B100 to 98B189 and must stay unique,
// because the test matches persons by them alone.
std::vector<Person> generated() {
    std::vector<Person> persons;
    // The name index steps by 7, which shares no factor with the 15 names, so 15 persons in a row
    // get 15 different names; i / 15 then shifts the next run by one, as person 0 takes name 0 and
    // person 15 takes name 106 % 15 = 1. The other fields move at their own rates, which mixes the
    // combinations.
    for (std::size_t i = 0; i < 90; ++i)
        persons.push_back(recwriter::person({{"idno", "98B" + std::to_string(100 + i)},
                                             {"name", pick(kNames, i * 7 + i / 15)},
                                             {"city", pick(kCities, i)},
                                             {"state", pick(kStates, i / 2)},
                                             {"occupation", pick(kJobs, i / 3)},
                                             {"race", pick(kRaces, i)},
                                             {"readme2", pick(kAbout, i / 4)}}));
    return persons;
}

// The plain filter: the options of each question (one a line, separated by
// tabs), the identifiers of the persons who answer it in file order, one
// line each.
const char* const kPlainFilter = R"(import csv, re, sys, unicodedata
# The letters that decompose into no base letter and accents.
OWN = {'æ': 'ae', 'Æ': 'AE', 'ø': 'o', 'Ø': 'O', 'ß': 'ss', 'þ': 'th', 'Þ': 'TH', 'ð': 'd',
       'Ð': 'D', 'ł': 'l', 'Ł': 'L', 'đ': 'd', 'Đ': 'D', 'œ': 'oe', 'Œ': 'OE', 'ı': 'i'}
def base(s):
    s = unicodedata.normalize('NFD', ''.join(OWN.get(c, c) for c in s))
    return ''.join(c for c in s if not unicodedata.combining(c)).upper()
def exact(s):
    return ''.join(c.upper() if 'a' <= c <= 'z' else c for c in s)
FIELDS = {'--name': ['name'], '--state': ['state'], '--city': ['city'],
          '--occupation': ['occupation'], '--race': ['race'],
          '--about': ['readme%d' % k for k in range(1, 6)]}
WHOLE = {'--state', '--city', '--occupation', '--race'}
rows = list(csv.DictReader(open('dump.csv', encoding='utf-8', newline='')))
for line in open('questions.txt', encoding='utf-8'):
    args = line.rstrip('\n').split('\t')
    fold = exact if '--exact' in args else base
    asked = {}
    pairs = [a for a in args if a != '--exact']
    for option, value in zip(pairs[0::2], pairs[1::2]):
        asked.setdefault(option, []).append(
            re.compile('.*'.join(re.escape(fold(p)) for p in value.split('*')), re.S))
    def answers(row):
        for option, patterns in asked.items():
            test = (lambda p, t: p.fullmatch(t)) if option in WHOLE else (lambda p, t: p.search(t))
            if not any(test(p, fold(row[f])) for p in patterns for f in FIELDS[option]):
                return False
        return True
    print(' '.join(row['idno'] for row in rows if answers(row)))
)";

class EqlsRecFindLetters : public test::ConsoleTest {
protected:
    EqlsRecFindLetters() : persons(generated()) { make_files(persons, {}); }

    // The index is the record number in the person file, which is what lets the test turn a record
    // number from the insertion into a person.
    std::vector<Person> persons;
};

TEST_F(EqlsRecFindLetters, FindWhatAPlainFilterOverTheDumpFindsInTheNameBrowsersOrder) {
    // Options and values alternate, and --exact stands without a value. An option given twice asks
    // for either value, while different options must all hold. The last question is meant to find
    // nobody, and the closing count depends on it being the only one.
    const std::vector<std::vector<std::string>> questions = {
        {"--name", "garcia"},
        {"--name",
         "GARC\xC3\x8D"
         "A"},  // Í, which the code page lacks
        {"--name",
         "garc\xC3\xAD"
         "a"},
        {"--name",
         "garci\xCC\x81"
         "a"},  // i and a combining accent
        {"--name", "muller"},
        {"--name", "M\xC3\x9CLLER"},
        {"--name", "HERN\xC3\x81NDEZ"},  // Á, which the code page lacks
        {"--name", "hernandez"},
        {"--name", "strasse"},
        {"--name", "\xC3\xA6sa"},  // æsa
        {"--name", "aesa"},
        {"--name", "s\xC3\xB8rensen"},  // ø, which the code page lacks
        {"--name", "zoe"},
        {"--name", "j*garc"},
        {"--name", "anna", "--name", "lupe"},
        {"--city", "new york"},
        {"--city", "NEW *"},
        {"--city", "*york"},
        {"--city", "new*"},
        {"--city", "n*w*k"},
        {"--city", "zurich"},
        {"--city", "Z\xC3\x9CRICH"},
        {"--city", "koln"},
        {"--city", "malaga", "--city", "K\xC3\xB6ln"},
        {"--city", "*"},
        {"--city", ""},
        {"--state", "quebec"},
        {"--state",
         "QU\xC3\x89"
         "BEC"},
        {"--occupation", "engineer"},
        {"--occupation", "*engineer*"},
        {"--occupation", "*engineer"},
        {"--occupation", "civil*"},
        {"--race", "latin*"},
        {"--race", "ASIAN"},
        {"--about", "caf\xC3\xA9"},
        {"--about", "strasse"},
        {"--about", "caf*owner"},
        {"--name", "garcia", "--city", "new york", "--city", "zurich", "--occupation", "*eng*"},
        {"--exact", "--name", "garcia"},
        {"--exact", "--name", "garc*a"},
        {"--exact", "--name", "M\xC3\x9CLLER"},
        {"--exact", "--name", "m\xC3\xBCller"},
        {"--exact", "--city", "new *"},
        {"--exact", "--city", "z\xC3\xBCrich"},
        {"--exact", "--state",
         "qu\xC3\xA9"
         "bec"},
        {"--exact", "--occupation", "*ENGINEER*"},
        {"--exact", "--about", "CAFE"},
        {"--name", "nobody at all"},
    };
    std::string asked;
    for (const auto& q : questions) {
        // The tab goes between arguments only. An empty value still leaves its tab, so `--city`
        // with "" is written as "--city", a tab and nothing, and the script, which strips just the
        // newline, splits it back into two.
        for (std::size_t k = 0; k < q.size(); ++k) asked += (k ? "\t" : "") + q[k];
        asked += "\n";
    }
    rectest::spit("questions.txt", asked);
    // The script opens both files by these fixed names, so they have to be written before it runs.
    rectest::spit("dump.csv", rectest::dump_of(dir.read("mas98.rec")).text);
    const std::vector<std::string> plain = rectest::lines_of(rectest::python(kPlainFilter));
    // A question that nobody answers still prints an empty line, which keeps line i the answer to
    // question i. The assertion stops the test here because the loop below indexes `plain` by
    // question.
    ASSERT_EQ(plain.size(), questions.size());

    RecordFile file;
    ASSERT_TRUE(file.open("mas98.rec"));
    std::vector<int> all(persons.size());
    for (std::size_t r = 0; r < all.size(); ++r) all[r] = static_cast<int>(r);
    // The result holds record numbers in name order for the whole directory. It is worked out
    // once, since a question only picks from it and does not change the order.
    const std::vector<int> name_order = test::direct_insertion(
        file, rec::person_offset(0) + rec::kFields[rec::NAME].offset, rec::kRecordSize, 31, all);

    std::size_t answered = 0;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        std::string what = "find";
        for (const std::string& a : questions[i]) what += " '" + a + "'";
        SCOPED_TRACE(what);
        // The script lists identifiers in file order, so they serve here only as a set; the walk
        // over `name_order` below puts them in the order that find must print.
        std::istringstream ids(plain[i]);
        std::map<std::string, bool> answers;
        for (std::string id; ids >> id;) answers[id] = true;
        std::vector<std::string> expected;
        for (int r : name_order)
            if (answers.count(persons[static_cast<std::size_t>(r)][rec::IDNO]))
                expected.push_back(persons[static_cast<std::size_t>(r)][rec::IDNO]);
        answered += expected.empty() ? 0 : 1;

        std::vector<const char*> args{"find", "--csv", ".", "98"};
        for (const std::string& a : questions[i]) args.push_back(a.c_str());
        const rectest::Outcome found = rectest::call(args);
        EXPECT_EQ(found.status, expected.empty() ? 1 : 0) << found.err;
        std::vector<std::string> ids_found;
        const std::vector<std::string> lines = rectest::lines_of(found.out);
        for (std::size_t l = 1; l < lines.size(); ++l)
            ids_found.push_back(lines[l].substr(0, lines[l].find(',')));
        EXPECT_EQ(ids_found, expected);
    }
    // Every question but the last finds someone: none passes by finding nobody.
    EXPECT_EQ(answered, questions.size() - 1);
}

}  // namespace

// The listing's search and writers, called directly.
#include "features/listing.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common.hpp"
#include "data/core.hpp"
#include "data_screens/records.hpp"
#include "support/direct_insertion.hpp"
#include "support/harness.hpp"

namespace {

using recwriter::person;
using test::direct_insertion;

class ListingParts : public test::ConsoleTest {
protected:
    // Opens the person file made of persons, as the listing has it open.
    void open_persons(const std::vector<recwriter::Person>& persons) {
        make_files(persons, {});
        ASSERT_EQ(studopen("r"), 0);
    }
    std::vector<int> search(long offset, const char* word) {
        std::vector<int> refno(static_cast<std::size_t>(totalstud), -1);
        refno.resize(static_cast<std::size_t>(srchWord(offset, word, 22, refno.data())));
        return refno;
    }
    // The data core's listing on the file the reader has open.
    std::vector<int> entries(const char* cls) {
        return core::listing_entries({studptr, totalstud}, cls);
    }
};

TEST_F(ListingParts, SearchFoldsOnlyLettersAToZ) {
    open_persons({person({{"city", "CAF\x82"}}), person({{"city", "caf\x82"}}),
                  person({{"city", "CAF\x90"}}), person({{"city", "CAFE"}}),
                  person({{"city", "CAF\x82 "}}), person({{"city", ""}})});
    EXPECT_EQ(search(88, "caf\x82"), (std::vector<int>{0, 1}));
    EXPECT_EQ(search(88, "Caf\x90"), (std::vector<int>{2}));
    EXPECT_EQ(search(88, "cafe"), (std::vector<int>{3}));
    EXPECT_EQ(search(88, ""), (std::vector<int>{5}));
}

TEST_F(ListingParts, SearchSliceZeroEndsAtTheIdentifier) {
    open_persons({person({{"idno", "98ABCD"}, {"name", "ZED"}}), person({{"idno", "98ABCE"}})});
    EXPECT_EQ(search(0, "98abcd"), (std::vector<int>{0}));
}

// A slice whose 22 bytes hold no NUL is those 22 bytes: the text read never
// runs into the next slice.
TEST_F(ListingParts, SearchSliceWithoutNulIsItsTwentyTwoBytes) {
    std::vector<unsigned char> bytes =
        recwriter::person_file({person({{"race", "B"}}), person({{"occupation", "AAA"}})});
    for (int i = 0; i < 22; ++i) bytes[rec::person_offset(0) + 110 + i] = 'A';
    make_files({}, {});
    dir.write("mas98.rec", bytes);
    totalstud = 2;
    ASSERT_EQ(studopen("r"), 0);
    const std::string full(22, 'a');
    EXPECT_EQ(search(110, full.c_str()), (std::vector<int>{0}));
    EXPECT_EQ(search(110, (full + "b").c_str()), (std::vector<int>{}));
}

TEST_F(ListingParts, SearchOfAnEmptyFileFindsNothing) {
    open_persons({});
    int refno[1] = {-1};
    EXPECT_EQ(srchWord(88, "", 22, refno), 0);
    EXPECT_EQ(refno[0], -1);
}

// Persons whose names, states, cities and occupations repeat in every
// spelling, some with an identifier or a name that holds a place's name.
std::vector<recwriter::Person> listed_persons(int count) {
    const char* const places[] = {"OSLO", "oslo", "Oslo", "LIMA", "OSLOS", "98OSLO"};
    const char* const names[] = {"ANNA DAHL", "anna dahl", "BEN HOLM", "Ben Holm", "CARLA"};
    std::vector<recwriter::Person> persons;
    unsigned seq = 7;
    auto pick = [&seq](unsigned n) {
        seq = seq * 1103515245u + 12345u;
        return (seq >> 8) % n;
    };
    for (int r = 0; r < count; ++r) {
        persons.push_back(person({{"idno", r % 50 == 0 ? "98OSLO" : "980000"},
                                  {"name", names[pick(5)]},
                                  {"state", places[pick(6)]},
                                  {"city", places[pick(6)]},
                                  {"occupation", pick(3) ? "CLERK" : places[pick(6)]}}));
    }
    return persons;
}

// The listing as seven searches, one per slice, of the person file the
// reader has open, each match inserted in turn by the direct algorithm.
std::vector<int> seven_searches(const char* word) {
    std::vector<int> matches;
    for (long k = 0; k < 7; ++k) {
        std::vector<int> refno(static_cast<std::size_t>(totalstud), -1);
        refno.resize(static_cast<std::size_t>(srchWord(22 * k, word, 22, refno.data())));
        matches.insert(matches.end(), refno.begin(), refno.end());
    }
    return direct_insertion(studptr, rec::person_offset(0) + 7, rec::kRecordSize, 31, matches);
}

const char* const kListedWords[] = {"oslo", "98oslo", "LIMA", "NOWHERE", ""};

// The one-pass search and its order against seven searches: the same
// entries in the same order, a person once per slice that holds the name.
TEST_F(ListingParts, EntriesEqualSevenSearchesAndTheDirectInsertion) {
    open_persons(listed_persons(3000));
    for (const char* word : kListedWords) EXPECT_EQ(entries(word), seven_searches(word)) << word;
}

// A file big enough to be scanned in two halves, with a count above the
// records it holds: equal names on both sides of the split, and the records
// past the end (all zero, so every slice holds the empty name) after both.
TEST_F(ListingParts, EntriesOfABigFileScannedInPartsEqualSevenSearches) {
    open_persons(listed_persons(10000));
    totalstud = 10003;
    for (const char* word : kListedWords) EXPECT_EQ(entries(word), seven_searches(word)) << word;
}

// The file cut short after it was opened, inside the later half: the scan
// of that half faults past the new end, and reads zeros there as a short
// read does, the same as a search of the file opened afresh at its new size.
TEST_F(ListingParts, AFileCutShortUnderTheScanReadsZerosPastItsEnd) {
    open_persons(listed_persons(10000));
    const std::string path = studfile;
    ASSERT_EQ(truncate(path.c_str(), rec::person_offset(8500) + 100), 0);
    std::vector<std::vector<int>> listed;
    for (const char* word : kListedWords) listed.push_back(entries(word));
    const int counted = totalstud;
    studptr.close();
    ASSERT_EQ(studopen("r"), 0);
    // The open counts the records now present; the scan before kept the
    // count it was opened with.
    totalstud = counted;
    for (std::size_t w = 0; w < listed.size(); ++w)
        EXPECT_EQ(listed[w], seven_searches(kListedWords[w])) << kListedWords[w];
}

// A count above the records the file holds (a file that shrank since it
// was checked): the records it does not hold read as zero and match nothing.
TEST_F(ListingParts, RecordsTheFileDoesNotHoldMatchNothing) {
    open_persons({person({{"name", "BEN"}, {"city", "OSLO"}}),
                  person({{"name", "ANNA"}, {"city", "oslo"}})});
    totalstud = 4;
    EXPECT_EQ(entries("Oslo"), (std::vector<int>{1, 0}));
    EXPECT_EQ(entries("LIMA"), (std::vector<int>{}));
}

TEST_F(ListingParts, PrintWWritesNoMoreThanTheBytesRead) {
    std::vector<unsigned char> bytes = recwriter::person_file({person({{"age", "30"}})});
    for (int i = 7; i < 36; ++i) bytes[rec::person_offset(0) + i] = 'N';
    make_files({}, {});
    dir.write("mas98.rec", bytes);
    totalstud = 1;
    ASSERT_EQ(studopen("r"), 0);
    printW(0, 7, 25, 6, 3);
    EXPECT_EQ(row(3, 1, 33), "     " + std::string(26, 'N') + "  ");
    printW(0, 36, 2, 42, 4);
    EXPECT_EQ(row(4, 40, 45), "  30  ");
}

struct DigitsCase {
    std::uint32_t num;
    const char* digits;
};

TEST(ListingNum2char, WritesEveryDigit) {
    const DigitsCase cases[] = {
        {0, "0"},           {7, "7"},           {10, "10"},
        {1000, "1000"},     {10005, "10005"},   {99999, "99999"},
        {100000, "100000"}, {229369, "229369"}, {4294967295u, "4294967295"}};
    for (const DigitsCase& c : cases) {
        char charno[kNumCharRoom];
        std::memset(charno, 'x', sizeof charno);
        num2char(c.num, charno);
        EXPECT_STREQ(charno, c.digits) << c.num;
    }
}

struct PlaceCase {
    std::uint32_t num;
    int len, x;
    const char* shown;  // columns 1-8 of the row
};

// The cursor waits elsewhere, so a number that lost its place would show up
// on another row.
TEST_F(ListingParts, PrintnumRightAlignsAndKeepsWideNumbersWhole) {
    const PlaceCase cases[] = {{1, 3, 2, "   1    "},      {42, 3, 2, "  42    "},
                               {100, 3, 2, " 100    "},    {1000, 3, 2, "1000    "},
                               {12345, 3, 2, "12345   "},  {123456, 3, 2, "123456  "},
                               {229369, 3, 2, "229369  "}, {42, 0, 5, "    42  "}};
    con::textmode(con::C4350);
    int y = 2;
    for (const PlaceCase& c : cases) {
        con::gotoxy(20, 40);
        printnum(c.num, c.len, c.x, y);
        EXPECT_EQ(row(y, 1, 8), c.shown) << c.num;
        y += 2;
    }
    EXPECT_EQ(row(40), std::string(80, ' '));
}

}  // namespace

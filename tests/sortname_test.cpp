// The name-ordered indexes: where binary insertion puts each record, equal
// names included, and the array that holds the result.
#include "data/sortname.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common.hpp"
#include "data/stricmp.hpp"
#include "support/direct_insertion.hpp"
#include "support/harness.hpp"

namespace {

using recwriter::person;
using test::direct_insertion;

// Builds a person file, adds its records to a sortname one after the other and reads the resulting
// order back. The index reads names through studptr, so the file has to be open while records are
// added.
class SortnameTest : public test::ConsoleTest {
protected:
    // Person file of these names, opened as studptr.
    void persons(const std::vector<std::string>& names) {
        std::vector<recwriter::Person> list;
        for (const auto& n : names) list.push_back(person({{"name", n}, {"age", "30"}}));
        make_files(list, {});
        ASSERT_TRUE(studptr.open(studfile));
    }
    // The order after adding records 0..n-1 in turn.
    std::vector<int> order_of(const std::vector<std::string>& names) {
        persons(names);
        return order_of_open(names);
    }
    std::vector<int> order_of_open(const std::vector<std::string>& names) {
        return order_of_records(static_cast<int>(names.size()));
    }
    // The number n may go beyond the records in the file; a test below uses this to add a record
    // that lies past the end.
    std::vector<int> order_of_records(int n) {
        sortname index;
        for (int r = 0; r < n; ++r) index.add(r);
        std::vector<int> out;
        for (int p = 0; p < n; ++p) out.push_back(index.get(p));
        return out;
    }
    // Replaces the open person file's bytes and opens it again.
    void rewrite(const std::vector<unsigned char>& bytes) {
        // The file is closed before its bytes are replaced, so that the index works from the new
        // contents.
        studptr.close();
        dir.write(studfile, bytes);
        ASSERT_TRUE(studptr.open(studfile));
    }
};

// Equal names do not keep the order in which they were added, and these places are part of what is
// checked. With four times SMITH the order grows from 0 to 0 1, then 0 2 1, then 0 3 2 1: from the
// second on, each newcomer lands at position 1. Folding is towards capitals: b counts as B (0x42)
// and sorts before the underscore (0x5F), while 0x8E compares as 142, after Z.
TEST_F(SortnameTest, InsertionPlacesEachRecord) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<int> order;
    } cases[] = {
        {"one record", {"ANNA"}, {0}},
        {"ascending", {"ADAMS", "BAKER", "CLARK", "DAVIS"}, {0, 1, 2, 3}},
        {"descending", {"DAVIS", "CLARK", "BAKER", "ADAMS"}, {3, 2, 1, 0}},
        {"two equal", {"SMITH", "SMITH"}, {0, 1}},
        {"three equal", {"SMITH", "SMITH", "SMITH"}, {0, 2, 1}},
        {"four equal", {"SMITH", "SMITH", "SMITH", "SMITH"}, {0, 3, 2, 1}},
        {"equal but for case", {"smith", "SMITH", "Smith"}, {0, 2, 1}},
        {"case-equal lands before", {"Brown", "ADAMS", "brown"}, {1, 2, 0}},
        {"equal names among others", {"B", "A", "B", "C", "B"}, {1, 2, 4, 0, 3}},
        {"prefix sorts first", {"ANNABEL", "ANNA", "ANN"}, {2, 1, 0}},
        {"underscore after letters", {"A_B", "AZB", "azc"}, {1, 2, 0}},
        {"lower case folds, underscore does not", {"A_", "Ab"}, {1, 0}},
        {"bytes above 127 after letters",
         {"\x8e"
          "BC",
          "ZED"},
         {1, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(order_of(c.names), c.order) << c.what;
        // order_of leaves the file open, and the next case opens another one.
        studptr.close();
    }
}

// A name that fills all 31 bytes read has no NUL: the bytes after them (the
// rest of age) take no part, so the three compare equal.
TEST_F(SortnameTest, ComparisonStopsAtTheBytesRead) {
    persons({"X", "X", "X"});
    auto bytes = dir.read(studfile);
    for (int r = 0; r < 3; ++r) {
        const std::size_t at = static_cast<std::size_t>(rec::person_offset(r));
        // The name starts at byte 7 of a record. Filling 31 bytes from there overwrites the NUL
        // and runs into the age.
        std::memset(bytes.data() + at + 7, 'Q', 31);
        // The first byte after the area is 3, 2 and 1 for the three records. If it took part, the
        // order would be 2 1 0 instead of the 0 2 1 of three equal names.
        bytes[at + 7 + 31] = static_cast<unsigned char>('3' - r);
    }
    rewrite(bytes);
    EXPECT_EQ(order_of_records(3), (std::vector<int>{0, 2, 1}));
}

// Many names with repeats: the result is in name order and holds every
// record number once, also past the room totalstud gave at construction.
TEST_F(SortnameTest, GrowsPastTotalstudAndHoldsEveryRecordOnce) {
    std::vector<std::string> names;
    for (int r = 0; r < 60; ++r) {
        // The number repeats every 23 records while the letter's case follows r modulo 3, so
        // records 0, 23 and 46 are named n0, N0 and N0: equal names in different spellings.
        std::string n(1, r % 3 == 0 ? 'n' : 'N');
        n += std::to_string((r * 37) % 23);
        names.push_back(n);
    }
    persons(names);
    // The index is constructed with room for 4 and then gets 180 records, so it has to grow
    // without losing what it holds.
    totalstud = 4;
    sortname index;
    const int rounds = 3;
    for (int k = 0; k < rounds; ++k)
        for (int r = 0; r < 60; ++r) index.add(r);
    const int total = rounds * 60;
    std::vector<int> seen(60, 0);
    // The array is fetched after the last add, since growing may move it.
    const int* array = index.getarray();
    for (int p = 0; p < total; ++p) {
        ASSERT_EQ(array[p], index.get(p));
        ++seen[static_cast<std::size_t>(index.get(p))];
        // Neighbours may be equal but never descend, which over the whole array amounts to name
        // order.
        if (p > 0) {
            EXPECT_LE(stricmp(names[static_cast<std::size_t>(index.get(p - 1))].c_str(),
                              names[static_cast<std::size_t>(index.get(p))].c_str()),
                      0)
                << "position " << p;
        }
    }
    EXPECT_EQ(seen, std::vector<int>(60, rounds));
}

// The file ends inside record 1's name ("BO" of "BOB" is left) and record 2
// lies past the end: the missing bytes read as zeros.
TEST_F(SortnameTest, NamesCutShortByTheFileEndReadAsZeros) {
    persons({"ZED", "BOB"});
    auto bytes = dir.read(studfile);
    // Byte 7 is where the name begins, and two of its bytes are kept. Record 2 reads as an empty
    // name and comes first, then BO, then ZED.
    bytes.resize(static_cast<std::size_t>(rec::person_offset(1) + 7 + 2));
    rewrite(bytes);
    EXPECT_EQ(order_of_records(3), (std::vector<int>{2, 1, 0}));
}

// A filler 0 looks just like record number 0, so the array alone does not tell how many entries
// are in use; the caller has to know how many records it added.
TEST_F(SortnameTest, EntriesNotYetFilledHoldZero) {
    persons({"D", "C", "B", "A"});
    sortname index;
    index.add(3);
    index.add(2);
    const int* array = index.getarray();
    EXPECT_EQ((std::vector<int>(array, array + 4)), (std::vector<int>{3, 2, 0, 0}));
}

// filetest leaves totalstud at -1 when the header's count is unreadable, so the constructor has to
// accept it as a size hint.
TEST_F(SortnameTest, ABadCountStartsEmptyAndStillGrows) {
    persons({"B", "A"});
    totalstud = -1;
    sortname index;
    index.add(0);
    index.add(1);
    EXPECT_EQ(index.get(0), 1);
    EXPECT_EQ(index.get(1), 0);
}

// A fixed sequence of numbers, the same everywhere.
class Sequence {
public:
    unsigned next(unsigned below) {
        // Unsigned arithmetic wraps round by definition, which keeps the numbers equal on
        // platforms with a 32-bit unsigned. The low eight bits are dropped because they repeat
        // with a short period in a generator of this kind. The argument must not be 0, as it is a
        // divisor.
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 8) % below;
    }

private:
    unsigned state_ = 12345;
};

// Draws one number for each capital letter and none for other characters, so the text itself
// decides how far the sequence advances.
std::string mixed_case(std::string text, Sequence& seq) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z' && seq.next(2)) ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// Each name area is the 31 bytes the index compares (name and two bytes of
// age), written as given; an area of 31 bytes holds no NUL.
std::vector<unsigned char> person_file_of_areas(const std::vector<std::string>& areas) {
    auto bytes = recwriter::person_file(std::vector<recwriter::Person>(areas.size()));
    // An area longer than 31 bytes is cut, so that it cannot run into the rest of the record. A
    // shorter one leaves the bytes behind it as person_file wrote them.
    for (std::size_t r = 0; r < areas.size(); ++r)
        std::memcpy(bytes.data() + rec::person_offset(static_cast<int>(r)) + 7, areas[r].data(),
                    std::min<std::size_t>(areas[r].size(), 31));
    return bytes;
}

struct AreasCase {
    const char* what;
    std::vector<std::string> areas;
};

// All cases draw from one Sequence, so the names of a case depend on the cases before it. Moving
// or inserting a case changes the later ones, though each run still gets the same names.
std::vector<AreasCase> differential_cases() {
    Sequence seq;
    std::vector<AreasCase> cases;
    auto add = [&cases](const char* what, int n, const auto& make) {
        AreasCase c{what, {}};
        for (int r = 0; r < n; ++r) c.areas.push_back(make(r));
        cases.push_back(std::move(c));
    };
    // Both cases of letters, a space, an underscore and bytes above 127, where a wrong folding or
    // a signed comparison would show. The size less 1 leaves out the closing NUL.
    const char alphabet[] = "ABCab_ \x8e\x81z";
    add("random names", 3000, [&](int) {
        std::string n;
        for (unsigned len = 1 + seq.next(8); len > 0; --len)
            n += alphabet[seq.next(sizeof alphabet - 1)];
        return n;
    });
    // Just seven names for 3000 records, so most insertions meet a long run of equal names.
    add("many equal names", 3000,
        [&](int) { return std::string("N").append(std::to_string(seq.next(7))); });
    add("all names equal", 2000, [](int) { return std::string("SAME"); });
    add("names differing only in letter case", 2000,
        [&](int) { return mixed_case(seq.next(2) ? "SMITH" : "SMITHS", seq); });
    // The names climb from A0000 to A0699 and start again, so from record 700 on each name repeats
    // one already placed.
    add("ascending with repeats", 2000, [](int r) {
        char text[8];
        std::snprintf(text, sizeof text, "A%04d", r % 700);
        return std::string(text);
    });
    add("descending with repeats", 2000, [](int r) {
        char text[8];
        std::snprintf(text, sizeof text, "A%04d", 699 - r % 700);
        return std::string(text);
    });
    // 28 times Q, then XY and a digit make 31 bytes, the whole area without a NUL. About a quarter
    // get a NUL at index 10 and compare as ten Qs, whatever follows it.
    add("names filling their whole room", 2000, [&](int) {
        std::string n = mixed_case(std::string(28, 'Q') + "XY", seq);
        n += static_cast<char>('0' + seq.next(3));
        if (seq.next(4) == 0) n[10] = '\0';  // some end early after all
        return n;
    });
    // More distinct names than one block of the counts of placed names spans.
    add("6000 distinct names, repeated", 9000, [&](int) {
        char text[8];
        std::snprintf(text, sizeof text, "P%05u", seq.next(6000));
        return std::string(text);
    });
    // The largest number of persons a file may have. There are 6 x 26 x 5 = 780 names apart from
    // case, so each comes about 42 times.
    add("32767 names", rec::kMaxPersons, [&](int) {
        static const char* const given[] = {"ANNA", "BEN", "CARLA", "DAVID", "ELENA", "JONAS"};
        static const char* const surname[] = {"BERG", "COSTA", "DAHL", "HOLM", "MEYER"};
        std::string n = given[seq.next(6)];
        n += ' ';
        n += static_cast<char>('A' + seq.next(26));
        n += ". ";
        n += surname[seq.next(5)];
        return mixed_case(n, seq);
    });
    return cases;
}

// Records added in turn, some more than once, and the room given at
// construction too small or fitting: the order is the direct algorithm's.
TEST_F(SortnameTest, OrdersEqualTheDirectInsertion) {
    constexpr long kOff = rec::person_offset(0) + 7;
    for (const AreasCase& c : differential_cases()) {
        make_files({}, {});
        dir.write(studfile, person_file_of_areas(c.areas));
        ASSERT_TRUE(studptr.open(studfile));
        const int n = static_cast<int>(c.areas.size());
        std::vector<int> each(static_cast<std::size_t>(n));
        for (int r = 0; r < n; ++r) each[static_cast<std::size_t>(r)] = r;
        // As the listing adds: the matches of several slices, each ascending.
        std::vector<int> slices;
        // The slices start at 0, 1 and 2 and step by 2, 3 and 4. For n = 10 they give 0 2 4 6 8,
        // then 1 4 7, then 2 6: records 2, 4 and 6 come twice, 3, 5 and 9 not at all.
        for (int k = 0; k < 3; ++k)
            for (int r = k; r < n; r += 2 + k) slices.push_back(r);
        for (const auto* records : {&each, &slices}) {
            const std::vector<int> expected =
                direct_insertion(studptr, kOff, rec::kRecordSize, 31, *records);
            // With the slices even room n is too small for the larger cases: 2000 records give
            // 1000 + 667 + 500 = 2167 adds. The expected order is worked out once, since the room
            // must not affect it.
            for (int room : {n, 3}) {
                totalstud = room;
                sortname index;
                for (int r : *records) index.add(r);
                const int* array = index.getarray();
                const std::vector<int> got(array, array + records->size());
                EXPECT_EQ(got, expected)
                    << c.what << ", " << records->size() << " added, room " << room;
            }
        }
        studptr.close();
    }
}

class SortclassTest : public test::ConsoleTest {
protected:
    // sortclass fills an array that the caller provides, one entry per directory record, and reads
    // the names through clsptr, which must be open by then.
    std::vector<int> order_of(const std::vector<std::string>& names) {
        make_files({}, names);
        EXPECT_TRUE(clsptr.open(clsfile));
        std::vector<int> order(names.size());
        sortclass(order.data(), static_cast<int>(order.size()));
        clsptr.close();
        return order;
    }
};

TEST_F(SortclassTest, OrdersDirectoryNames) {
    // The two long names agree in their first 30 characters and differ in the 31st.
    const std::string long_a(30, 'K');
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<int> order;
    } cases[] = {
        {"one record", {"TEXAS"}, {0}},
        {"mixed case, equal names", {"TEXAS", "alaska", "Ohio", "ALASKA"}, {1, 3, 2, 0}},
        {"the whole name counts, past 22 characters", {long_a + "B", long_a + "A"}, {1, 0}},
        {"descending", {"C", "B", "A"}, {2, 1, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(order_of(c.names), c.order) << c.what;
}

// 999 directory records, mixed case, many equal, some filling all 41 bytes.
TEST_F(SortclassTest, OrderEqualsTheDirectInsertion) {
    Sequence seq;
    std::vector<std::string> names;
    for (int b = 0; b < rec::kMaxDirectories; ++b)
        names.push_back(
            mixed_case(std::string(seq.next(3) ? 3 : 40, 'K') + "AB"[seq.next(2)], seq));
    make_files({}, names);
    auto bytes = dir.read(clsfile);
    // Every seventh record gets a Z in its last byte. In a long name it takes part in the
    // comparison and there is no NUL to stop at; after a name of four letters it lies beyond the
    // end and must not count.
    for (int b = 0; b < rec::kMaxDirectories; b += 7) bytes[rec::dir_offset(b) + 40] = 'Z';
    dir.write(clsfile, bytes);
    ASSERT_TRUE(clsptr.open(clsfile));
    std::vector<int> records(names.size());
    for (std::size_t b = 0; b < records.size(); ++b) records[b] = static_cast<int>(b);
    std::vector<int> order(names.size());
    sortclass(order.data(), static_cast<int>(order.size()));
    EXPECT_EQ(order, direct_insertion(clsptr, rec::dir_offset(0), rec::kDirRecordSize,
                                      rec::kDirRecordSize, records));
}

}  // namespace

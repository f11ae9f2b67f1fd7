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
#include "support/harness.hpp"

namespace {

using recwriter::person;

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
    std::vector<int> order_of_records(int n) {
        sortname index;
        for (int r = 0; r < n; ++r) index.add(r);
        std::vector<int> out;
        for (int p = 0; p < n; ++p) out.push_back(index.get(p));
        return out;
    }
    // Replaces the open person file's bytes and opens it again.
    void rewrite(const std::vector<unsigned char>& bytes) {
        studptr.close();
        dir.write(studfile, bytes);
        ASSERT_TRUE(studptr.open(studfile));
    }
};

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
        std::memset(bytes.data() + at + 7, 'Q', 31);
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
        std::string n = "N" + std::to_string((r * 37) % 23);
        if (r % 3 == 0) n[0] = 'n';
        names.push_back(n);
    }
    persons(names);
    totalstud = 4;
    sortname index;
    const int rounds = 3;
    for (int k = 0; k < rounds; ++k)
        for (int r = 0; r < 60; ++r) index.add(r);
    const int total = rounds * 60;
    std::vector<int> seen(60, 0);
    const int* array = index.getarray();
    for (int p = 0; p < total; ++p) {
        ASSERT_EQ(array[p], index.get(p));
        ++seen[static_cast<std::size_t>(index.get(p))];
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
    bytes.resize(static_cast<std::size_t>(rec::person_offset(1) + 7 + 2));
    rewrite(bytes);
    EXPECT_EQ(order_of_records(3), (std::vector<int>{2, 1, 0}));
}

TEST_F(SortnameTest, EntriesNotYetFilledHoldZero) {
    persons({"D", "C", "B", "A"});
    sortname index;
    index.add(3);
    index.add(2);
    const int* array = index.getarray();
    EXPECT_EQ((std::vector<int>(array, array + 4)), (std::vector<int>{3, 2, 0, 0}));
}

TEST_F(SortnameTest, ABadCountStartsEmptyAndStillGrows) {
    persons({"B", "A"});
    totalstud = -1;
    sortname index;
    index.add(0);
    index.add(1);
    EXPECT_EQ(index.get(0), 1);
    EXPECT_EQ(index.get(1), 0);
}

// The insertion on a plain array of ints, over names held in memory.
std::vector<int> plain_insertion(const std::vector<std::string>& names) {
    const int total = static_cast<int>(names.size());
    std::vector<int> order(names.size() + 1, 0);
    for (int n = 0; n < total; ++n) {
        const char* name = names[static_cast<std::size_t>(n)].c_str();
        int ll = 0, ul = n, c = 0;
        while (n > 0) {
            c = (ll + ul) / 2;
            const int cmp = stricmp(name, names[static_cast<std::size_t>(order[c])].c_str());
            if (ul - ll <= 1) {
                c = cmp >= 0 ? ul : ll;
                break;
            }
            if (cmp == 0) break;
            if (cmp > 0)
                ll = c + 1;
            else
                ul = c;
        }
        order.insert(order.begin() + c, n);
        order.pop_back();
    }
    order.pop_back();
    return order;
}

// Long runs of insertions at the front, at the back and anywhere, with
// equal names among them, from a room that fits or has to grow.
TEST_F(SortnameTest, LargeOrdersMatchThePlainArray) {
    std::vector<std::string> random_names, ascending, descending;
    unsigned seed = 12345;
    for (int r = 0; r < 2000; ++r) {
        seed = seed * 1103515245u + 12345u;
        std::string n = "P" + std::to_string((seed >> 16) % 300);
        if (seed & 0x100) n[0] = 'p';
        random_names.push_back(n);
        char text[8];
        std::snprintf(text, sizeof text, "A%04d", r % 700);
        ascending.push_back(text);
        std::snprintf(text, sizeof text, "A%04d", 699 - r % 700);
        descending.push_back(text);
    }
    for (const auto* names : {&random_names, &ascending, &descending}) {
        for (int room : {static_cast<int>(names->size()), 0}) {
            persons(*names);
            totalstud = room;
            EXPECT_EQ(order_of_open(*names), plain_insertion(*names)) << "room " << room;
            studptr.close();
        }
    }
}

class SortclassTest : public test::ConsoleTest {
protected:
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

}  // namespace

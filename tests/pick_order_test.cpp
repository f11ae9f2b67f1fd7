// Some persons in the name browser's order: the direct insertion of every
// record of the file, restricted to them, for subsets of files where names
// repeat in many spellings, some alike in their first eight or sixteen
// letters.
#include "data/pick_order.hpp"

#include <random>
#include <string>
#include <vector>

#include "common.hpp"
#include "support/direct_insertion.hpp"
#include "support/harness.hpp"

namespace {

class PickOrderTest : public test::ConsoleTest {};

TEST_F(PickOrderTest, IsTheWholeOrderRestrictedToTheRecordsGiven) {
    const char* const names[] = {"ann",
                                 "ANN",
                                 "Ann",
                                 "bo",
                                 "BO",
                                 "cy",
                                 "ann lee",
                                 "",
                                 "\x8E va",
                                 "Anderson Lee",
                                 "ANDERSON LI",
                                 "anderson lee",
                                 "Andersonville",
                                 "Bartholomew Andersen-Smith",
                                 "BARTHOLOMEW ANDERSEN-SMYTHE",
                                 "bartholomew andersen-smith"};
    std::mt19937 random(7);
    for (const int count : {1, 2, 9, 40, 300, 2000}) {
        std::vector<recwriter::Person> persons;
        for (int r = 0; r < count; ++r)
            persons.push_back(recwriter::person({{"name", names[random() % std::size(names)]}}));
        make_files(persons, {});
        RecordFile file;
        ASSERT_TRUE(file.open(studfile));
        std::vector<sortname::Key> keys;  // of every record's name
        for (int r = 0; r < count; ++r) {
            char name[sortname::kNameBytes];
            file.seek(rec::person_offset(r) + rec::kFields[rec::NAME].offset);
            file.read(name);
            keys.push_back(fold_key<sortname::kNameBytes>(name));
        }
        std::vector<int> all(static_cast<std::size_t>(count));
        for (int r = 0; r < count; ++r) all[static_cast<std::size_t>(r)] = r;
        const std::vector<int> whole =
            test::direct_insertion(file, rec::person_offset(0) + rec::kFields[rec::NAME].offset,
                                   rec::kRecordSize, 31, all);
        // Every record, none, and subsets of each density, handed over in
        // any order.
        for (const unsigned percent : {100u, 0u, 10u, 50u, 90u}) {
            SCOPED_TRACE(std::to_string(count) + " persons, " + std::to_string(percent) + " %");
            std::vector<bool> chosen(static_cast<std::size_t>(count));
            for (int r = 0; r < count; ++r)
                if (random() % 100 < percent) chosen[static_cast<std::size_t>(r)] = true;
            std::vector<int> expected;
            for (int r : whole)
                if (chosen[static_cast<std::size_t>(r)]) expected.push_back(r);
            std::vector<int> given = expected;
            std::shuffle(given.begin(), given.end(), random);
            std::vector<sortname::Key> given_keys;
            for (int r : given) given_keys.push_back(keys[static_cast<std::size_t>(r)]);
            EXPECT_EQ(core::in_pick_order({file, count}, given, given_keys), expected);
        }
    }
}

}  // namespace

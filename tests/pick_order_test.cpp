// Some persons in the name browser's order: the direct insertion of every
// record of the file, restricted to them, for subsets of files where names
// repeat in many spellings, some alike in their first eight or sixteen
// letters, the other persons' names kept by the scan or read again.
#include "data/pick_order.hpp"

#include <climits>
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
                                 "Bartholomew Ande",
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
        std::vector<core::NameHead> heads;  // of every record's name
        for (int r = 0; r < count; ++r) {
            char name[sortname::kNameBytes];
            file.seek(rec::person_offset(r) + rec::kFields[rec::NAME].offset);
            file.read(name);
            heads.push_back(core::name_head(name));
        }
        std::vector<int> all(static_cast<std::size_t>(count));
        for (int r = 0; r < count; ++r) all[static_cast<std::size_t>(r)] = r;
        const std::vector<int> whole =
            test::direct_insertion(file, rec::person_offset(0) + rec::kFields[rec::NAME].offset,
                                   rec::kRecordSize, 31, all);
        // Every record, none, and subsets of each density, the others'
        // names kept from the first record, from the middle or not at all.
        for (const unsigned percent : {100u, 0u, 10u, 50u, 90u}) {
            std::vector<bool> chosen(static_cast<std::size_t>(count));
            for (int r = 0; r < count; ++r)
                if (random() % 100 < percent) chosen[static_cast<std::size_t>(r)] = true;
            std::vector<int> expected;
            for (int r : whole)
                if (chosen[static_cast<std::size_t>(r)]) expected.push_back(r);
            for (const int kept_from : {0, count / 2, INT_MAX}) {
                SCOPED_TRACE(std::to_string(count) + " persons, " + std::to_string(percent) +
                             " %, others kept from " + std::to_string(kept_from));
                core::ScannedNames names;
                names.others_from = kept_from;
                for (int r = 0; r < count; ++r) {
                    const core::NameHead head = heads[static_cast<std::size_t>(r)];
                    if (chosen[static_cast<std::size_t>(r)]) {
                        names.records.push_back(r);
                        names.heads.push_back(head);
                    } else if (r >= kept_from) {
                        names.other_records.push_back(r);
                        names.other_heads.push_back(head);
                    }
                }
                EXPECT_EQ(core::in_pick_order({file, count}, names), expected);
            }
        }
    }
}

}  // namespace

// The data core's directory counts: each the size of that directory's
// listing, from one pass over a person file the test opens itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/core.hpp"
#include "record_writer.hpp"
#include "support/harness.hpp"

namespace {

using recwriter::person;

TEST(DirectoryCounts, AreTheSizesOfTheListings) {
    test::TempDir dir;
    dir.write("persons.rec",
              recwriter::person_file({
                  // Both slices hold the name: listed, and counted, twice.
                  person({{"idno", "98A001"}, {"state", "Lima"}, {"city", "LIMA"}}),
                  person({{"idno", "98A002"}, {"name", "Ana"}, {"occupation", "lima"}}),
                  // The name from its 16th character is slice 1.
                  person({{"idno", "98A003"}, {"name", "Fifteen lettersOslo"}}),
                  person({{"idno", "98A004"}, {"city", "J\x81rgen"}, {"race", "Chef"}}),
                  person({{"idno", "98A005"}, {"state", std::string(21, 'L')}}),
              }));
    RecordFile file;
    ASSERT_TRUE(file.open("persons.rec"));
    const core::Persons persons{file, core::check_header(file).total};
    const struct {
        std::string name;
        std::int32_t count;
    } cases[] = {
        {"Lima", 3},
        {"lIMA", 3},       // case aside, the same directory
        {"oslo", 1},       // a slice that starts inside the name
        {"98a002", 1},     // slice 0 ends at the identifier's NUL
        {"J\x81RGEN", 1},  // only a-z fold: the accented letter matches as it is
        {"J\x9ARGEN", 0},  // and its capital is another letter
        {"CHEF", 1},
        {std::string(21, 'l'), 1},
        {std::string(23, 'L'), 0},  // longer than a slice
        {"Nowhere", 0},
    };
    // An empty name is held by every empty slice, as the listing finds it.
    std::vector<std::string> names{""};
    for (const auto& c : cases) names.push_back(c.name);
    const std::vector<std::int32_t> counts = core::directory_counts(persons, names);
    ASSERT_EQ(counts.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto listed =
            static_cast<std::int32_t>(core::listing_entries(persons, names[i].c_str()).size());
        EXPECT_EQ(counts[i], listed) << '"' << names[i] << '"';
        if (i > 0) {
            EXPECT_EQ(counts[i], cases[i - 1].count) << names[i];
        }
    }
    EXPECT_GT(counts[0], 0);
}

}  // namespace

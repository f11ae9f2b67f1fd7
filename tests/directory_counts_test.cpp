// The data core's directory counts: each the size of that directory's
// listing, from one pass over a person file the test opens itself.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/core.hpp"
#include "record_writer.hpp"
#include "support/harness.hpp"

namespace {

using recwriter::person;

// A person file of these bytes in a folder of its own, opened as the reader
// opens it.
class OpenedPersons {
public:
    explicit OpenedPersons(const std::vector<unsigned char>& bytes) {
        dir_.write("persons.rec", bytes);
        EXPECT_TRUE(file_.open("persons.rec"));
    }
    core::Persons persons() { return {file_, core::check_header(file_).total}; }

private:
    test::TempDir dir_;
    RecordFile file_;
};

// A directory name and the persons filed under it.
struct Count {
    std::string name;
    std::int32_t count;
};

TEST(DirectoryCounts, AreTheSizesOfTheListings) {
    OpenedPersons opened(recwriter::person_file({
        // Both slices hold the name: listed, and counted, twice.
        person({{"idno", "98A001"}, {"state", "Lima"}, {"city", "LIMA"}}),
        person({{"idno", "98A002"}, {"name", "Ana"}, {"occupation", "lima"}}),
        // The name from its 16th character is slice 1.
        person({{"idno", "98A003"}, {"name", "Fifteen lettersOslo"}}),
        person({{"idno", "98A004"}, {"city", "J\x81rgen"}, {"race", "Chef"}}),
        person({{"idno", "98A005"}, {"state", std::string(21, 'L')}}),
    }));
    const core::Persons persons = opened.persons();
    const Count cases[] = {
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

// Names that a lookup by first word can confuse: the same first word, first
// words that differ in a case bit outside the letters, the shortest name and
// one that fills a slice.
TEST(DirectoryCounts, TellApartNamesThatShareTheirFirstWord) {
    const struct {
        int slice;
        std::string text;  // written at the slice's start, a NUL after it
    } held[] = {
        {3, "New York"},
        {4, "NEW YORK CITY"},
        {0, "new york city"},
        {5, "`bc"},
        {3, "\xE1x"},
        {6, "X"},
        {1, "xy"},
        {2, "a{"},
        // The last slice full, and the bytes past it that its words read.
        {6, std::string(24, 'V')},
    };
    std::vector<recwriter::Person> blank(std::size(held), person({}));
    std::vector<unsigned char> bytes = recwriter::person_file(blank);
    for (std::size_t r = 0; r < std::size(held); ++r) {
        const std::string& text = held[r].text;
        std::copy(text.begin(), text.end() + 1,
                  bytes.begin() + rec::person_offset(static_cast<int>(r)) +
                      rec::slice_offset(held[r].slice));
    }
    OpenedPersons opened(bytes);
    const core::Persons persons = opened.persons();
    const Count cases[] = {
        {"NEW YORK", 1},  // its NUL in the second word
        {"New York City", 2},
        {"NEW YORK CIT", 0},
        {"`BC", 1},
        {"@BC", 0},  // 0x40 and 0x60: no letters, so case does not join them
        {"\xE1X", 1},
        {"\xC1X", 0},
        {"x", 1},
        {"XY", 1},
        {"XYZ", 0},
        {"A{", 1},
        {"A[", 0},
        {std::string(22, 'v'), 1},
        {std::string(21, 'V'), 0},  // the slice has no NUL after 21 bytes
    };
    std::vector<std::string> names;
    for (const auto& c : cases) names.push_back(c.name);
    const std::vector<std::int32_t> counts = core::directory_counts(persons, names);
    const std::string_view records(reinterpret_cast<const char*>(bytes.data()) + rec::kHeaderSize,
                                   bytes.size() - rec::kHeaderSize);
    // Looked for in two blocks, one record and the rest: a name found in the
    // first is still held after the second.
    core::HeldNames search(names);
    search.look_in(records.substr(0, rec::kRecordSize));
    search.look_in(records.substr(rec::kRecordSize));
    const std::vector<bool> found = search.held();
    ASSERT_EQ(counts.size(), names.size());
    ASSERT_EQ(found.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(counts[i], cases[i].count) << names[i];
        EXPECT_EQ(found[i], cases[i].count > 0) << names[i];
        EXPECT_EQ(counts[i], static_cast<std::int32_t>(
                                 core::listing_entries(persons, names[i].c_str()).size()))
            << names[i];
    }
}

}  // namespace

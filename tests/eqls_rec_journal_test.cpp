// The journal of a replacement is read back only as a build writes it, and
// every name in it is a plain name of the folder.
#include <gtest/gtest.h>

#include <string>

#include "data/journal.hpp"

namespace {

using rec::parse_journal;
using namespace std::string_literals;

// Heads every journal in the refusal cases, so that a missing first line is not what gets them
// refused.
const std::string kFirst = "eqls-rec replacement 1\n";

TEST(EqlsRecJournal, ReadsBackWhatABuildWrites) {
    // One entry names an old file and the other holds "-" in that field, so both forms go through
    // the round trip.
    const std::vector<rec::JournalEntry> entries{
        {".eqls-rec-new.mas98.rec", "mas98.rec", 3800, 12345, ".eqls-rec-old.mas98.rec"},
        {".eqls-rec-new.sub98.rec", "sub98.rec", 86, 678, "-"}};
    const auto parsed = parse_journal(rec::journal_text(entries));
    // Stops here on an empty result, since the lines below dereference it; the size check likewise
    // guards the indexing.
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 2u);
    EXPECT_EQ((*parsed)[0].old, ".eqls-rec-old.mas98.rec");
    EXPECT_EQ((*parsed)[1].size, 86u);
    EXPECT_EQ((*parsed)[1].old, "-");
}

TEST(EqlsRecJournal, RefusesNamesOutsideTheFolderAndJournalsCutShort) {
    const struct {
        const char* what;
        // A std::string, because two cases hold a NUL: with their s suffix the bytes after it stay
        // in the line, where a plain literal would be cut at "mas98.rec" or ".".
        std::string line;
        // False leaves out the closing "end" line.
        bool ends;
    } kCases[] = {
        {"a path", ".eqls-rec-new.mas98.rec ../mas98.rec 1 2 -", true},
        {"the folder", ".eqls-rec-new.mas98.rec . 1 2 -", true},
        {"the parent", ".eqls-rec-new.mas98.rec mas98.rec 1 2 ..", true},
        {"a NUL in a name", ".eqls-rec-new.mas98.rec mas98.rec\0x 1 2 -"s, true},
        {"a NUL after a dot", ".\0x mas98.rec 1 2 -"s, true},
        {"a field missing", ".eqls-rec-new.mas98.rec mas98.rec 1 2", true},
        {"no end", ".eqls-rec-new.mas98.rec mas98.rec 1 2 -", false},
    };
    for (const auto& c : kCases)
        EXPECT_FALSE(parse_journal(kFirst + c.line + "\n" + (c.ends ? "end\n" : ""))) << c.what;
}

}  // namespace

// The data core's reading of a replacement journal: it is read back only as
// a build writes it, every name in it is a plain name of the folder, and a
// pending one concerns only the year's pair it names.
#include "data/journal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include "support/harness.hpp"

namespace {

using namespace std::string_literals;

using test::journal_of;

TEST(Journal, PendingForThePairItNamesOnly) {
    const std::string pair98 = journal_of({"mas98.rec", "sub98.rec"});
    const std::string pair97 = journal_of({"mas97.rec", "sub97.rec"});
    const struct {
        const char* what;
        std::optional<std::string> journal;  // none: no journal in the folder
        bool pending98, pending97;
    } cases[] = {
        {"no journal", std::nullopt, false, false},
        {"the 98 pair's", pair98, true, false},
        {"the 97 pair's", pair97, false, true},
        {"one file of the 98 pair", journal_of({"sub98.rec"}), true, false},
        {"cut short before its end", pair98.substr(0, pair98.size() - 4), false, false},
        {"with a line after its end", pair98 + "mas98.rec\n", false, false},
        {"naming a path elsewhere", journal_of({"../mas98.rec"}), false, false},
        {"another first line", "eqls-rec replacement 2\n" + pair98.substr(pair98.find('\n') + 1),
         false, false},
        {"empty", "", false, false},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        if (c.journal) std::ofstream(rec::kJournalName, std::ios::binary) << *c.journal;
        const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
        EXPECT_EQ(rec::journal_pending(fd, "98"), c.pending98) << c.what;
        EXPECT_EQ(rec::journal_pending(fd, "97"), c.pending97) << c.what;
        EXPECT_FALSE(rec::journal_pending(fd, "")) << c.what;
        ::close(fd);
    }
}

TEST(Journal, TellsTheYearOfAPairFileByItsName) {
    const struct {
        const char* name;
        const char* year;
    } cases[] = {{"mas98.rec", "98"}, {"sub0A.rec", "0A"}, {"mas98.rec.bak", ""},
                 {"mas9.rec", ""},    {"x/mas98.rec", ""}, {"pub98.rec", ""}};
    for (const auto& c : cases) EXPECT_EQ(rec::year_of(c.name), c.year) << c.name;
}

const std::string kFirst = "eqls-rec replacement 1\n";

TEST(Journal, ReadsBackWhatABuildWrites) {
    const std::vector<rec::JournalEntry> entries{
        {".eqls-rec-new.mas98.rec", "mas98.rec", 3800, 12345, ".eqls-rec-old.mas98.rec"},
        {".eqls-rec-new.sub98.rec", "sub98.rec", 86, 678, "-"}};
    const auto parsed = rec::parse_journal(rec::journal_text(entries));
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 2u);
    EXPECT_EQ((*parsed)[0].old, ".eqls-rec-old.mas98.rec");
    EXPECT_EQ((*parsed)[1].size, 86u);
    EXPECT_EQ((*parsed)[1].old, "-");
}

TEST(Journal, RefusesNamesOutsideTheFolderAndJournalsCutShort) {
    const struct {
        const char* what;
        std::string line;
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
        EXPECT_FALSE(rec::parse_journal(kFirst + c.line + "\n" + (c.ends ? "end\n" : "")))
            << c.what;
}

}  // namespace

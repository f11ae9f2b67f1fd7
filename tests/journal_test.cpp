// The data core's reading of a replacement journal: it is read back only as
// a build writes it (today's format or the one before), every name in it is
// a plain name of the folder, a pending one concerns only the year's pair it
// names, and its hash tells the new bytes from any others.
#include "data/journal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <string>

#include "support/harness.hpp"

namespace {

using namespace std::string_literals;

using test::journal_of;

// Each case gets a folder of its own and is asked about three years. The journal is written, and
// the folder opened, by relative names, so this relies on TempDir having become the working
// directory.
TEST(Journal, PendingForThePairItNamesOnly) {
    const std::string pair98 = journal_of({"mas98.rec", "sub98.rec"});
    const std::string pair97 = journal_of({"mas97.rec", "sub97.rec"});
    // The lines of the formats before, which record no second name's inode.
    const std::string lines98 =
        std::regex_replace(pair98.substr(pair98.find('\n') + 1), std::regex(" 0 0\n"), "\n");
    // Cutting four characters takes off "end" and its line break, so the journal looks unfinished.
    // The inode case keeps the trailing " 0 0" of today's lines under format 2's first line: the
    // first line decides how many fields an entry must have, and extra ones refuse the whole
    // journal.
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
        {"the first format", "eqls-rec replacement 1\n" + lines98, true, false},
        {"the format before", "eqls-rec replacement 2\n" + lines98, true, false},
        {"the format before with an inode",
         "eqls-rec replacement 2\n" + pair98.substr(pair98.find('\n') + 1), false, false},
        {"a format to come", "eqls-rec replacement 4\n" + pair98.substr(pair98.find('\n') + 1),
         false, false},
        {"empty", "", false, false},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        // An empty string still creates the file, so "empty" tests a journal of no bytes, while
        // "no journal" leaves the folder without one.
        if (c.journal) std::ofstream(rec::kJournalName, std::ios::binary) << *c.journal;
        const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
        EXPECT_EQ(rec::journal_pending(fd, "98"), c.pending98) << c.what;
        EXPECT_EQ(rec::journal_pending(fd, "97"), c.pending97) << c.what;
        // year_of gives "" for a name that is no pair file, so an empty year must match no
        // journal, not even a complete one.
        EXPECT_FALSE(rec::journal_pending(fd, "")) << c.what;
        ::close(fd);
    }
}

// The whole name has to fit: three letters, mas or sub, then two characters and ".rec". The year
// need not be all digits, as 0A shows. A suffix, a one-character year, a folder in front or other
// letters give the empty string.
TEST(Journal, TellsTheYearOfAPairFileByItsName) {
    const struct {
        const char* name;
        const char* year;
    } cases[] = {{"mas98.rec", "98"}, {"sub0A.rec", "0A"}, {"mas98.rec.bak", ""},
                 {"mas9.rec", ""},    {"x/mas98.rec", ""}, {"pub98.rec", ""}};
    for (const auto& c : cases) EXPECT_EQ(rec::year_of(c.name), c.year) << c.name;
}

// Entries of both formats have five fields and no inode, so one entry line can be tried under
// either first line.
const std::string kFirstLines[] = {"eqls-rec replacement 1\n", "eqls-rec replacement 2\n"};

// journal_text and parse_journal are checked against each other: what one writes the other must
// read, with sizes and names unchanged. The "-" in the last field comes back as it stands and is
// not turned into an empty name.
TEST(Journal, ReadsBackWhatABuildWrites) {
    const std::vector<rec::JournalEntry> entries{
        {".eqls-rec-new.mas98.rec", "mas98.rec", 3800, 12345, ".eqls-rec-old.mas98.rec"},
        {".eqls-rec-new.sub98.rec", "sub98.rec", 86, 678, "-"}};
    const auto parsed = rec::parse_journal(rec::journal_text(entries));
    // Stops the test here on a refusal, since the lines below dereference the result.
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 2u);
    EXPECT_EQ((*parsed)[0].old, ".eqls-rec-old.mas98.rec");
    EXPECT_EQ((*parsed)[1].size, 86u);
    EXPECT_EQ((*parsed)[1].old, "-");
}

TEST(Journal, RefusesNamesOutsideTheFolderAndJournalsCutShort) {
    const struct {
        const char* what;
        // The s suffix on the NUL cases keeps what follows the NUL. As plain C strings they would
        // end there, and the line would be refused for its missing fields, leaving the check of
        // names untested.
        std::string line;
        // False leaves out the closing "end" line. Only the last case does so, with an entry that
        // is otherwise well formed.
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
    // Both first lines are accepted formats, so a refusal comes from the entry or the absent end,
    // not from the heading.
    for (const std::string& first : kFirstLines)
        for (const auto& c : kCases)
            EXPECT_FALSE(rec::parse_journal(first + c.line + "\n" + (c.ends ? "end\n" : "")))
                << first << c.what;
}

// Gives 7, 138, 13 and so on, modulo 256. As 131 is odd, the values repeat only after 256 bytes,
// so neighbouring bytes differ and a hash that mixed up their order would show.
std::vector<unsigned char> sample_bytes(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 131 + 7);
    return bytes;
}

// A file may be hashed as it is read, so the way it is cut into pieces must not matter. Lengths
// just below, at and above 32 make pieces end at uneven places: 100 bytes in pieces of 33 are
// added as 33, 33, 33 and 1.
TEST(Journal, HashesTheSameInPiecesOfAnySize) {
    for (const rec::HashKind kind : {rec::HashKind::Bytes, rec::HashKind::Lanes})
        for (const std::size_t size : {0u, 1u, 31u, 32u, 33u, 64u, 100u, 1000u}) {
            const std::vector<unsigned char> bytes = sample_bytes(size);
            const std::uint64_t whole = rec::content_hash(bytes.data(), size, kind);
            for (const std::size_t piece : {1u, 7u, 31u, 32u, 33u}) {
                rec::ContentHash hash(kind);
                // The last piece is cut to what is left. For size 0 nothing is added at all, and
                // the value must still equal the hash of no bytes.
                for (std::size_t at = 0; at < size; at += piece)
                    hash.add(bytes.data() + at, std::min(piece, size - at));
                EXPECT_EQ(hash.value(), whole) << "size " << size << ", pieces of " << piece;
            }
        }
}

TEST(Journal, EveryByteAndTheSizeChangeTheHash) {
    const std::vector<unsigned char> bytes = sample_bytes(100);
    const std::uint64_t hash = rec::content_hash(bytes.data(), bytes.size());
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // A fresh copy each time, so exactly one bit of one byte differs from the original.
        std::vector<unsigned char> changed = bytes;
        changed[at] ^= 1;
        EXPECT_NE(rec::content_hash(changed.data(), changed.size()), hash) << "byte " << at;
    }
    // Both hashes read the same zero bytes, 32 or 64 of them, so only the length can tell them
    // apart.
    const std::vector<unsigned char> zeros(64, 0);
    EXPECT_NE(rec::content_hash(zeros.data(), 32), rec::content_hash(zeros.data(), 64));
}

// A journal that a build of the format before left is settled as it was
// written: its hashes are FNV-1a's, whose value for "a" is known.
TEST(Journal, KnowsTheNewBytesByTheHashOfItsFormat) {
    // A fixed value from outside is needed here: the cases below take both their hashes from
    // content_hash itself and would not notice if the algorithm changed.
    EXPECT_EQ(
        rec::content_hash(reinterpret_cast<const unsigned char*>("a"), 1, rec::HashKind::Bytes),
        0xaf63dc4c8601ec8cull);
    const std::vector<unsigned char> bytes = sample_bytes(1000);
    const std::uint64_t bytewise =
        rec::content_hash(bytes.data(), bytes.size(), rec::HashKind::Bytes);
    // Called without a kind, content_hash must give the hash that format 2 uses.
    const std::uint64_t lanes = rec::content_hash(bytes.data(), bytes.size());
    const struct {
        const char* first;
        std::uint64_t hash;
        // Each hash is tried under both first lines. The entry does not say how its hash was made,
        // so the right number under the wrong format must not pass for the new bytes.
        bool holds;
    } cases[] = {
        {"eqls-rec replacement 1\n", bytewise, true},
        {"eqls-rec replacement 1\n", lanes, false},
        {"eqls-rec replacement 2\n", lanes, true},
        {"eqls-rec replacement 2\n", bytewise, false},
    };
    test::TempDir dir;
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before holds_new_bytes reads it.
    std::ofstream("mas98.rec", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
    for (const auto& c : cases) {
        // The size field matches the 1000 bytes written, which leaves the hash alone to decide the
        // outcome.
        const auto parsed =
            rec::parse_journal(std::string(c.first) + ".eqls-rec-new.mas98.rec mas98.rec 1000 " +
                               std::to_string(c.hash) + " -\nend\n");
        // Parsing succeeds with the wrong hash too: the parser checks only the form, and the
        // comparison with the file is left to holds_new_bytes.
        ASSERT_TRUE(parsed) << c.first;
        EXPECT_EQ(rec::holds_new_bytes(fd, "mas98.rec", parsed->front()), c.holds)
            << c.first << c.hash;
    }
    ::close(fd);
}

}  // namespace

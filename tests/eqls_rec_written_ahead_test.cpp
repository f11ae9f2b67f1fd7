// The person file written ahead into an unnamed file of the output folder
// while the profiles are read: it holds exactly the bytes laid, the header
// as it stands at the end, and nothing of it shows in the folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "data/layout.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"
#include "written_ahead.hpp"

namespace {

using rectest::files_in;

// The bytes of the file open as fd, read through a descriptor of its own.
std::vector<unsigned char> contents(int fd) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    ssize_t n;
    while (in >= 0 && (n = ::read(in, buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    if (in >= 0) ::close(in);
    return bytes;
}

// A file of records records laid step records at a time, its bytes all
// different from their neighbours', its header changed after the last step.
TEST(EqlsRecWrittenAhead, HoldsTheBytesLaidAndTheHeaderAtTheEnd) {
    const struct {
        const char* what;
        std::size_t records, step;
    } cases[] = {
        {"one record", 1, 1},
        {"a few records, less than a step of writing", 9, 1},
        {"megabytes laid record by record", 6000, 1},
        {"megabytes laid unevenly", 6000, 1777},
        {"megabytes laid at once", 6000, 6000},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::size_t size = rec::kHeaderSize + rec::kRecordSize * c.records;
        std::vector<unsigned char> bytes;
        bytes.reserve(size);
        bytes.resize(rec::kHeaderSize);
        rectool::WrittenAhead ahead(dir.path());
        for (std::size_t r = 0; r < c.records; r += c.step) {
            const std::size_t end = std::min(size, bytes.size() + rec::kRecordSize * c.step);
            while (bytes.size() < end)
                bytes.push_back(static_cast<unsigned char>(bytes.size() * 7));
            ahead.laid(bytes.data(), bytes.size());
        }
        EXPECT_EQ(files_in(dir.path()).size(), 0u) << c.what << ": the file shows before its time";
        for (std::size_t at = 0; at < rec::kHeaderSize; ++at)
            bytes[at] = static_cast<unsigned char>(at);
        const int fd = ahead.finish(bytes.data(), bytes.size());
        ASSERT_GE(fd, 0) << c.what;
        EXPECT_TRUE(contents(fd) == bytes) << c.what;
        EXPECT_EQ(files_in(dir.path()).size(), 0u) << c.what;
    }
}

TEST(EqlsRecWrittenAhead, StoppedOrWithoutAFolderItLeavesNothingAndGivesNoFile) {
    test::TempDir dir;
    const std::size_t size = rec::kHeaderSize + rec::kRecordSize * 4000;
    {
        rectool::WrittenAhead ahead(dir.path());
        {
            // Freed as soon as the writing stops, as a refused build's records
            // are: the thread must not read them any more.
            const std::vector<unsigned char> records(size, 'x');
            ahead.laid(records.data(), records.size());
            ahead.stop();
        }
    }
    EXPECT_EQ(files_in(dir.path()).size(), 0u);
    const std::vector<unsigned char> bytes(size, 'x');
    rectool::WrittenAhead nowhere(dir.path() + "/missing");
    nowhere.laid(bytes.data(), bytes.size());
    EXPECT_EQ(nowhere.finish(bytes.data(), bytes.size()), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/missing"));
}

// The folder's path swapped for another folder's after the file was made:
// the folder the command then opens is not the one that holds the file.
TEST(EqlsRecWrittenAhead, KnowsTheFolderItWasMadeIn) {
    test::TempDir dir;
    std::filesystem::create_directory("out");
    std::filesystem::create_directory("other");
    const rectool::WrittenAhead ahead("out");
    const auto made_in = [&ahead](const char* path) {
        const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool made = ahead.made_in(fd);
        ::close(fd);
        return made;
    };
    EXPECT_TRUE(made_in("out"));
    EXPECT_FALSE(made_in("other"));
    std::filesystem::rename("out", "before");
    std::filesystem::rename("other", "out");
    EXPECT_FALSE(made_in("out"));
    EXPECT_TRUE(made_in("before"));
}

}  // namespace

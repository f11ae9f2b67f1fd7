// Reading a data file: read-only, bounded, zero past the end, also when the
// file shrinks while it is open.
#include "data/record_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "data/beside.hpp"
#include "support/harness.hpp"

namespace {

TEST(RecordFile, ReadsPastTheEndAsZero) {
    test::TempDir dir;
    dir.write("f", {'a', 'b', 'c', 'd'});
    RecordFile f;
    ASSERT_TRUE(f.open("f"));
    EXPECT_EQ(f.size(), 4u);
    unsigned char buf[6];
    std::memset(buf, 'x', sizeof buf);
    f.seek(2);
    EXPECT_EQ(f.read(buf, 6), 2u);
    EXPECT_EQ(std::string(buf, buf + 6), std::string("cd\0\0\0\0", 6));
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(f.read(buf, 3), 0u);  // the position moved on past the end
    EXPECT_EQ(std::string(buf, buf + 3), std::string(3, '\0'));
    f.seek(0);
    EXPECT_EQ(f.read(buf, 2), 2u);
    EXPECT_EQ(f.read(buf + 2, 2), 2u);  // reads follow each other
    EXPECT_EQ(std::string(buf, buf + 4), "abcd");
}

// Bytes in place only where the file holds every one of them.
TEST(RecordFile, BytesInPlaceOnlyWhereTheFileHoldsThemAll) {
    test::TempDir dir;
    dir.write("f", {'a', 'b', 'c', 'd'});
    RecordFile f;
    ASSERT_TRUE(f.open("f"));
    const char* all = f.bytes(0, 4);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(std::string(all, 4), "abcd");
    ASSERT_NE(f.bytes(3, 1), nullptr);
    EXPECT_EQ(*f.bytes(3, 1), 'd');
    EXPECT_NE(f.bytes(4, 0), nullptr);
    EXPECT_EQ(f.bytes(3, 2), nullptr);  // one byte past the end
    EXPECT_EQ(f.bytes(5, 0), nullptr);
    EXPECT_EQ(f.bytes(-1, 1), nullptr);
}

TEST(RecordFile, AnEmptyFileOpensAndReadsZero) {
    test::TempDir dir;
    dir.write("empty", {});
    RecordFile f;
    ASSERT_TRUE(f.open("empty"));
    unsigned char b = 'x';
    EXPECT_EQ(f.read(&b, 1), 0u);
    EXPECT_EQ(b, 0);
}

TEST(RecordFile, OnlyRegularFilesOpen) {
    test::TempDir dir;
    ASSERT_EQ(mkdir("folder", 0755), 0);
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    RecordFile f;
    EXPECT_FALSE(f.open("folder"));
    EXPECT_FALSE(f.open("fifo"));  // and it does not block
    EXPECT_FALSE(f.open("missing"));
    EXPECT_FALSE(f.is_open());
}

TEST(RecordFile, AReadOnlyFileOpensAndStaysUnchanged) {
    test::TempDir dir;
    dir.write("ro", {1, 2, 3});
    ASSERT_EQ(chmod("ro", 0444), 0);
    {
        RecordFile f;
        ASSERT_TRUE(f.open("ro"));
        unsigned char buf[3];
        f.read(buf, 3);
        EXPECT_EQ(buf[2], 3);
    }
    EXPECT_EQ(dir.read("ro"), (std::vector<unsigned char>{1, 2, 3}));
}

TEST(RecordFile, AFileThatShrinksWhileOpenReadsZeroInsteadOfCrashing) {
    test::TempDir dir;
    const long page = sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(page * 3), 'r');
    dir.write("shrinks", bytes);
    RecordFile f;
    ASSERT_TRUE(f.open("shrinks"));
    ASSERT_EQ(truncate("shrinks", 10), 0);
    unsigned char buf[16];
    f.seek(page * 2 + 5);
    std::memset(buf, 'x', sizeof buf);
    f.read(buf, sizeof buf);
    EXPECT_EQ(std::string(buf, buf + 16), std::string(16, '\0'));
    f.seek(0);
    f.read(buf, 4);
    EXPECT_EQ(std::string(buf, buf + 4), "rrrr");
}

// A big file, read in both its halves, is unmapped whole when it is closed
// (the halves at once, the worker being made), and opens again with every
// byte as it was.
TEST(RecordFile, ABigFileClosesWithNothingOfItLeftMapped) {
    core::Beside().start([] {});
    test::TempDir dir;
    std::vector<unsigned char> bytes(9u << 20);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    dir.write("big", bytes);
    char where[PATH_MAX];
    ASSERT_NE(realpath("big", where), nullptr);
    const auto mapped = [path = std::string(where)] {
        std::ifstream maps("/proc/self/maps");
        for (std::string line; std::getline(maps, line);)
            if (line.size() >= path.size() &&
                line.compare(line.size() - path.size(), path.size(), path) == 0)
                return true;
        return false;
    };
    RecordFile f;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(f.open("big"));
        EXPECT_TRUE(mapped());
        for (std::size_t at :
             {std::size_t{0}, bytes.size() / 2 - 1, bytes.size() / 2, bytes.size() - 1}) {
            const char* held = f.bytes(static_cast<long>(at), 1);
            ASSERT_NE(held, nullptr);
            EXPECT_EQ(static_cast<unsigned char>(*held), bytes[at]) << "byte " << at;
        }
        f.close();
        EXPECT_FALSE(mapped()) << "round " << round;
    }
}

}  // namespace

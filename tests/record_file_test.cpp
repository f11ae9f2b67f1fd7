// Reading a data file: read-only, bounded, zero past the end, also when the
// file shrinks while it is open.
#include "data/record_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "data/beside.hpp"
#include "support/harness.hpp"

namespace {

// How many mappings of the file at path the process holds.
int mappings_of(const char* path) {
    char where[PATH_MAX];
    if (!realpath(path, where)) return 0;
    const std::string name = std::string(" ") + where;
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);)
        count += line.size() >= name.size() &&
                 line.compare(line.size() - name.size(), name.size(), name) == 0;
    return count;
}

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
    const auto mapped = [] { return mappings_of("big"); };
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
        EXPECT_EQ(mapped(), 0) << "round " << round;
    }
}

// While mappings are kept, a file opened again is read through its kept
// mapping only while it is the same file; any change makes a new mapping,
// which reads the file as it is now.
TEST(RecordFile, AKeptMappingServesOnlyTheSameUnchangedFile) {
    struct Case {
        const char* what;
        void (*change)(const test::TempDir&);
        bool same_mapping;
        std::vector<unsigned char> now;
    };
    const Case cases[] = {
        {"unchanged", [](const test::TempDir&) {}, true, {'a', 'b', 'c', 'd'}},
        {"replaced by another file",
         [](const test::TempDir& d) {
             d.write("other", {'w', 'x', 'y', 'z'});
             ASSERT_EQ(rename("other", "f"), 0);
         },
         false,
         {'w', 'x', 'y', 'z'}},
        {"grown",
         [](const test::TempDir& d) {
             d.write("f", {'a', 'b', 'c', 'd', 'e'});
         },
         false,
         {'a', 'b', 'c', 'd', 'e'}},
        {"written again, same size",
         [](const test::TempDir&) {
             std::fstream f("f", std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(1);
             f.put('B');
             f.close();
             // A modification time that surely differs from the first.
             const timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 10, 0}};
             ASSERT_EQ(utimensat(AT_FDCWD, "f", later, 0), 0);
         },
         false,
         {'a', 'B', 'c', 'd'}},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        dir.write("f", {'a', 'b', 'c', 'd'});
        const RecordFile::KeepMappings session;
        RecordFile f;
        ASSERT_TRUE(f.open("f"));
        const char* first = f.bytes(0, 4);
        f.close();
        EXPECT_EQ(mappings_of("f"), 1) << c.what;  // kept after its close
        c.change(dir);
        ASSERT_TRUE(f.open("f")) << c.what;
        EXPECT_EQ(f.bytes(0, 0) == first, c.same_mapping) << c.what;
        ASSERT_EQ(f.size(), c.now.size()) << c.what;
        EXPECT_EQ(std::string(f.bytes(0, f.size()), f.size()),
                  std::string(c.now.begin(), c.now.end()))
            << c.what;
    }
}

// Closed files stay mapped only while mappings are kept; the end of the
// keeping leaves none of them mapped. Without it a closed file is unmapped.
TEST(RecordFile, KeptMappingsEndWithTheirKeeping) {
    test::TempDir dir;
    dir.write("a", {'a'});
    dir.write("b", {'b'});
    {
        const RecordFile::KeepMappings session;
        for (const char* name : {"a", "b", "a"}) {
            RecordFile f;
            ASSERT_TRUE(f.open(name));
        }
        EXPECT_EQ(mappings_of("a"), 1);  // opened twice, kept once
        EXPECT_EQ(mappings_of("b"), 1);
    }
    EXPECT_EQ(mappings_of("a") + mappings_of("b"), 0);
    RecordFile f;
    ASSERT_TRUE(f.open("a"));
    f.close();
    EXPECT_EQ(mappings_of("a"), 0);
}

// A mapping where a zero page stood in for a part of the file that had gone
// is never read again, even when the file comes back as it was (its size and
// time put back): the next opening reads the file's bytes, not the zeros.
TEST(RecordFile, AMappingPatchedWithZerosIsNotKept) {
    test::TempDir dir;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::vector<unsigned char> bytes(page * 2, 'r');
    dir.write("shrinks", bytes);
    struct stat before {};
    ASSERT_EQ(stat("shrinks", &before), 0);
    const RecordFile::KeepMappings session;
    RecordFile f;
    ASSERT_TRUE(f.open("shrinks"));
    ASSERT_EQ(truncate("shrinks", 10), 0);
    unsigned char b = 'x';
    f.seek(static_cast<long>(page) + 1);
    f.read(&b, 1);
    EXPECT_EQ(b, 0);
    f.close();
    dir.write("shrinks", bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, "shrinks", times, 0), 0);
    ASSERT_TRUE(f.open("shrinks"));
    const char* held = f.bytes(static_cast<long>(page) + 1, 1);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*held, 'r');
}

}  // namespace

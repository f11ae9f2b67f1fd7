// The record files: counts, the header check, the directory file's lookups.
#include "data_screens/records.hpp"

#include <cstring>

#include "common.hpp"
#include "data/core.hpp"
#include "support/harness.hpp"

namespace {

using recwriter::person;

// At most five characters are read, so 12345678 gives 12345. A character among them that is not a
// digit gives -1, and no digits at all give 0. 32768 passes here: the limit on persons is kept by
// filetest.
TEST(Char2num, Cases) {
    struct Case {
        const char* digits;
        int value;
    } cases[] = {
        {"00042", 42},       {"42", 42}, {"4 2", -1}, {"", 0},  {"99999", 99999},
        {"12345678", 12345}, {"-1", -1}, {"7x", -1},  {"0", 0}, {"32768", 32768},
    };
    for (const auto& c : cases) EXPECT_EQ(core::char2num(c.digits), c.value) << c.digits;
    const char five_nuls[5] = {};
    EXPECT_EQ(core::char2num(five_nuls), 0);
}

// Writes a person file, runs filetest on it, and looks at the error box and the globals that it
// leaves.
class HeaderCheck : public test::ConsoleTest {
protected:
    std::vector<unsigned char> good(int persons, const std::string& year = "99") {
        std::vector<recwriter::Person> list(static_cast<std::size_t>(persons),
                                            person({{"name", "X"}}));
        recwriter::PersonFileOptions options;
        options.year = year;
        return recwriter::person_file(list, options);
    }
    // Runs the check on bytes as mas98.rec; the error box's text if one showed.
    std::string check(const std::vector<unsigned char>& bytes, bool& passed) {
        dir.write("mas98.rec", bytes);
        std::strcpy(studfile, "mas98.rec");
        keys.keys({' '});
        std::string message;
        // The box waits for its key while it is on the screen, so its text is taken at that read.
        // Without a box nothing is read and message stays empty.
        keys.on_read = [&] { message = row(12, 22, 59); };
        passed = filetest();
        // The handler holds a reference to a local of this call and must not outlive it.
        keys.on_read = nullptr;
        EXPECT_FALSE(studptr.is_open());
        while (!message.empty() && message.back() == ' ') message.pop_back();
        return message;
    }
};

TEST_F(HeaderCheck, AValidFileSetsTheGlobals) {
    bool passed = false;
    EXPECT_EQ(check(good(3, "99"), passed), "");
    EXPECT_TRUE(passed);
    EXPECT_STREQ(YEAR, "99");
    EXPECT_EQ(totalstud, 3);
    EXPECT_EQ(refcount, 0);
}

TEST_F(HeaderCheck, BadFilesAreInvalid) {
    auto swapped = good(1);
    std::swap(swapped[0], swapped[1]);
    auto too_many = good(0);
    // The count is five digits from byte 4; 32768 is one more than the largest one accepted.
    std::memcpy(too_many.data() + 4, "32768", 5);
    auto truncated = good(0);
    truncated.resize(20);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"bad mark", std::vector<unsigned char>(128, 'x')},
        {"byte-swapped mark", swapped},
        {"empty file", {}},
        {"truncated header", truncated},
        {"count above 32767", too_many},
    };
    for (const auto& c : cases) {
        bool passed = true;
        EXPECT_EQ(check(c.bytes, passed), "Invalid Q.I.D record file.") << c.what;
        EXPECT_FALSE(passed) << c.what;
    }
}

// A file that cannot be opened costs the user one bell and one key, as an error box does.
TEST_F(HeaderCheck, MissingFile) {
    bool passed = true;
    std::strcpy(studfile, "mas98.rec");
    keys.keys({' '});
    passed = filetest();
    EXPECT_FALSE(passed);
    EXPECT_EQ(keys.reads, 1);
    EXPECT_EQ(keys.bells, 1);
}

// The smaller of the header's count and the records present wins: 10 with 3 present gives 3, 2
// with 3 present gives 2. An unreadable count leaves totalstud at -1 and still passes, so code
// that uses totalstud has to cope with a negative value.
TEST_F(HeaderCheck, CountsAreClampedToTheRecordsPresent) {
    struct Case {
        const char* count;
        int persons_present;
        int expected;
    } cases[] = {
        {"00010", 3, 3},
        {"00002", 3, 2},
        {"32767", 0, 0},
        {"1 0", 2, -1},
    };
    for (const auto& c : cases) {
        auto bytes = good(c.persons_present);
        // The text "1 0" replaces just the first three of the five digits; its space makes the
        // count unreadable.
        std::memcpy(bytes.data() + 4, c.count, std::strlen(c.count));
        bool passed = false;
        check(bytes, passed);
        EXPECT_TRUE(passed) << c.count;
        EXPECT_EQ(totalstud, c.expected) << c.count;
    }
}

class Directory : public test::ConsoleTest {
protected:
    void open_with(const std::vector<unsigned char>& bytes) {
        dir.write("sub98.rec", bytes);
        std::strcpy(clsfile, "sub98.rec");
        ASSERT_EQ(clsopen("r"), 0);
    }
};

// Names must match over their whole length, so Engine and Engineers both miss Engineer. Records 2
// and 3 are equal but for case, and the lower number is returned.
TEST_F(Directory, ClasscmpFindsTheFirstNameInAnyCase) {
    open_with(recwriter::directory_file({"Malaysia", "KUALA LUMPUR", "Engineer", "engineer"}));
    struct Case {
        const char* name;
        int record;
    } cases[] = {
        {"malaysia", 0}, {"Kuala Lumpur", 1}, {"ENGINEER", 2}, {"Engine", -1}, {"Engineers", -1},
        {"", -1},        {"kuala lumpur", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(classcmp(c.name), c.record) << c.name;
    EXPECT_EQ(totalCls(), 4);
    EXPECT_EQ(keys.reads, 0);
}

// The x spoils the three-digit count. Each of the two calls shows its own error box, hence two
// keys. classcmp answers -2 here, which keeps a broken file apart from -1, a name not found.
TEST_F(Directory, AnInvalidCountIsAGroupFileError) {
    auto bytes = recwriter::directory_file({"A"});
    bytes[1] = 'x';
    open_with(bytes);
    keys.keys({' ', ' '});
    EXPECT_EQ(totalCls(), -1);
    EXPECT_EQ(classcmp("A"), -2);
    EXPECT_EQ(keys.reads, 2);
}

TEST_F(Directory, AFileTooShortForItsCountIsAGroupFileError) {
    open_with({'0', '0'});
    keys.keys({' '});
    EXPECT_LT(totalCls(), 0);
    EXPECT_EQ(keys.bells, 1);
}

TEST_F(Directory, ACountLargerThanTheRecordsIsClamped) {
    auto bytes = recwriter::directory_file({"A", "B"});
    std::memcpy(bytes.data(), "900", 3);
    open_with(bytes);
    EXPECT_EQ(totalCls(), 2);
    EXPECT_EQ(classcmp(""), -1);  // no phantom empty records past the end
}

TEST_F(Directory, ANameWithoutItsNulIsComparedWithinItsRecord) {
    auto bytes = recwriter::directory_file({"A", "B"});
    std::memset(bytes.data() + 4, 'Q', 41);  // record 0 fills its 41 bytes, no NUL
    open_with(bytes);
    EXPECT_EQ(classcmp(std::string(41, 'q').c_str()), 0);
    // B is the first byte of record 1, so a comparison that ran on past the 41 bytes would find
    // this name in record 0.
    EXPECT_EQ(classcmp((std::string(41, 'Q') + "B").c_str()), -1);
    EXPECT_EQ(classcmp("b"), 1);
}

// Neither file exists, so each opener returns 1 after one bell.
TEST_F(Directory, OpenersShowTheirMessages) {
    std::strcpy(clsfile, "sub98.rec");
    std::strcpy(studfile, "mas98.rec");
    keys.keys({' ', ' '});
    EXPECT_EQ(clsopen("r"), 1);
    EXPECT_EQ(studopen("r+"), 1);
    EXPECT_EQ(keys.bells, 2);
}

}  // namespace

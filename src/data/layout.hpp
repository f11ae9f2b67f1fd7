// The record format in one place: the byte layout of the person file and the
// directory file, their header counts and the listing's slices. The reader and
// eqls-rec both use it; it depends on nothing else in the project.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace rec {

// A header count of ASCII digits as the reader takes it: at most
// digits.size() characters, a NUL ends it early (an empty count is 0), -1 when
// any other byte comes first.
constexpr int parse_count(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        if (c == '\0') break;
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The whole records after a header of header bytes in a file of size bytes.
constexpr long records_present(std::size_t size, long header, long record) {
    return size > static_cast<std::size_t>(header)
               ? static_cast<long>((size - static_cast<std::size_t>(header)) /
                                   static_cast<std::size_t>(record))
               : 0;
}

// A count from the file cannot promise more records than the file holds; a
// negative count stays as it is.
constexpr long clamp_to_present(long count, long present) {
    return count > present ? present : count;
}

// Person file. Header: the mark (2 bytes, low byte first), the year code (2
// characters), the person count and the second count (5 digits each).
constexpr int kMark = 0x1234;
constexpr std::size_t kYearAt = 2, kYearDigits = 2;
constexpr std::size_t kCountAt = 4, kCountDigits = 5;
constexpr std::size_t kRefCountAt = 9, kRefCountDigits = 5;
constexpr long kHeaderSize = 128;
constexpr long kRecordSize = 612;
constexpr int kMaxPersons = 32767;  // record numbers are 16-bit

constexpr long person_offset(int refno) {
    return kHeaderSize + kRecordSize * refno;
}

// Fields of a person record: offset and room, the room holding the text's NUL.
struct Field {
    const char* name;
    int offset;
    int room;
};

enum FieldId {
    IDNO,
    NAME,
    AGE,
    MALE_MARK,
    FEMALE_MARK,
    HEIGHT,
    WEIGHT,
    STATE,
    CITY,
    OCCUPATION,
    RACE,
    EMAIL,
    ADDRESS2,
    README1,
    README2,
    README3,
    README4,
    README5,
    AUX1,
    AUX2,
    kFieldCount
};

constexpr std::array<Field, kFieldCount> kFields{{
    {"idno", 0, 7},         {"name", 7, 29},         {"age", 36, 12},      {"male_mark", 48, 2},
    {"female_mark", 50, 2}, {"height", 52, 4},       {"weight", 56, 10},   {"state", 66, 22},
    {"city", 88, 22},       {"occupation", 110, 22}, {"race", 132, 13},    {"email", 145, 59},
    {"address2", 204, 17},  {"readme1", 221, 73},    {"readme2", 294, 73}, {"readme3", 367, 73},
    {"readme4", 440, 73},   {"readme5", 513, 73},    {"aux1", 586, 10},    {"aux2", 596, 16},
}};

// The listing looks for a directory name in seven slices of 22 bytes from the
// start of each person record, whatever fields they cross.
constexpr int kSlices = 7;
constexpr int kSliceLen = 22;

constexpr int slice_offset(int k) {
    return kSliceLen * k;
}

// Directory file. Header: the directory count (3 digits at offset 0). A
// record is one NUL-terminated name.
constexpr std::size_t kDirCountDigits = 3;
constexpr long kDirHeaderSize = 4;
constexpr long kDirRecordSize = 41;
constexpr int kMaxDirectories = 999;  // three count digits
constexpr int kDirNameMax = 22;       // the most the directory field takes

constexpr long dir_offset(int refno) {
    return kDirHeaderSize + kDirRecordSize * refno;
}

}  // namespace rec

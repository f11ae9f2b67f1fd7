// Byte layout of the person file and the directory file.
#pragma once

#include <array>

namespace rec {

// Person file.
constexpr int kMark = 0x1234;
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

// Directory file.
constexpr long kDirHeaderSize = 4;
constexpr long kDirRecordSize = 41;
constexpr int kMaxDirectories = 999;  // three count digits
constexpr int kDirNameMax = 22;       // the most the directory field takes

constexpr long dir_offset(int refno) {
    return kDirHeaderSize + kDirRecordSize * refno;
}

}  // namespace rec

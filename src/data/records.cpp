#include "data/records.hpp"

#include <cstdint>
#include <cstring>

#include "common.hpp"
#include "data/stricmp.hpp"
#include "screen/winclass.hpp"

int char2num(const char* charno) {
    int value = 0;
    for (int i = 0; i < 5 && charno[i]; ++i) {
        if (charno[i] < '0' || charno[i] > '9') return -1;
        value = value * 10 + (charno[i] - '0');
    }
    return value;
}

char studopen(const char*) {
    if (studptr.open(studfile)) return 0;
    error("Cannot open Q.I.D record file!");
    return 1;
}

char clsopen(const char*) {
    if (clsptr.open(clsfile)) return 0;
    error("Cannot open directory record file!");
    return 1;
}

namespace {
// A count from the file cannot promise more records than the file holds.
int clamp_to_present(int count, std::size_t size, long header, long record) {
    const long present =
        size > static_cast<std::size_t>(header) ? static_cast<long>((size - header) / record) : 0;
    return count > present ? static_cast<int>(present) : count;
}
}  // namespace

bool filetest() {
    if (studopen("r")) return false;
    unsigned char mark[2];
    char TOTALSTUD[6] = {};
    char REFCOUNT[6] = {};
    studptr.seek(0);
    studptr.read(mark, 2);
    studptr.read(YEAR, 2);
    YEAR[2] = '\0';
    studptr.read(TOTALSTUD, 5);
    studptr.read(REFCOUNT, 5);
    totalstud = char2num(TOTALSTUD);
    refcount = char2num(REFCOUNT);
    const std::size_t size = studptr.size();
    studptr.close();
    const bool valid = size >= static_cast<std::size_t>(rec::kHeaderSize) &&
                       (mark[0] | mark[1] << 8) == rec::kMark && totalstud <= rec::kMaxPersons;
    if (!valid) {
        error("Invalid Q.I.D record file.");
        return false;
    }
    totalstud = clamp_to_present(totalstud, size, rec::kHeaderSize, rec::kRecordSize);
    return true;
}

int totalCls() {
    char clschar[4];
    clsptr.seek(0);
    clsptr.read(clschar, 3);
    clschar[3] = '\0';
    int clsno = char2num(clschar);
    if (clsptr.size() < static_cast<std::size_t>(rec::kDirHeaderSize)) clsno = -1;
    if (clsno < 0) {
        error("Group record file error!");
        return clsno;
    }
    return clamp_to_present(clsno, clsptr.size(), rec::kDirHeaderSize, rec::kDirRecordSize);
}

int classcmp(const char* cls) {
    const int clsno = totalCls();
    if (clsno < 0) return -2;
    char clsrec[rec::kDirRecordSize];
    clsptr.seek(rec::kDirHeaderSize);
    for (int i = 0; i < clsno; ++i) {
        clsptr.read(clsrec, sizeof clsrec);
        if (stricmp(clsrec, sizeof clsrec, cls, SIZE_MAX) == 0) return i;
    }
    return -1;
}

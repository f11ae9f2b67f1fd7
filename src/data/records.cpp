/*
 * Opens the person and directory files, checks their headers and searches directory names.
 * filetest opens and closes the person file itself, while totalCls and classcmp need clsopen to
 * have succeeded first and move the read position of clsptr.
 */
#include "data/records.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "common.hpp"
#include "data/layout.hpp"
#include "data/stricmp.hpp"
#include "screen/winclass.hpp"

int char2num(const char* charno) {
    // A field filling all kCountDigits bytes needs no NUL; a shorter one must end in one.
    return rec::parse_count(std::string_view(charno, strnlen(charno, rec::kCountDigits)));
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

bool filetest() {
    if (studopen("r")) return false;
    unsigned char mark[2];
    char TOTALSTUD[rec::kCountDigits + 1] = {};
    char REFCOUNT[rec::kRefCountDigits + 1] = {};
    studptr.seek(0);
    studptr.read(mark, 2);
    studptr.read(YEAR, rec::kYearDigits);
    YEAR[rec::kYearDigits] = '\0';
    studptr.read(TOTALSTUD, rec::kCountDigits);
    studptr.read(REFCOUNT, rec::kRefCountDigits);
    totalstud = char2num(TOTALSTUD);
    refcount = char2num(REFCOUNT);
    // Taken before close, which resets the size to 0.
    const std::size_t size = studptr.size();
    studptr.close();
    // The mark is stored low byte first: 0x34, 0x12 would give 0x1234. The globals are already
    // overwritten if this fails.
    const bool valid = size >= static_cast<std::size_t>(rec::kHeaderSize) &&
                       (mark[0] | mark[1] << 8) == rec::kMark && totalstud <= rec::kMaxPersons;
    if (!valid) {
        error("Invalid Q.I.D record file.");
        return false;
    }
    totalstud = static_cast<int>(rec::clamp_to_present(
        totalstud, rec::records_present(size, rec::kHeaderSize, rec::kRecordSize)));
    return true;
}

int totalCls() {
    char clschar[rec::kDirCountDigits + 1];
    clsptr.seek(0);
    clsptr.read(clschar, rec::kDirCountDigits);
    clschar[rec::kDirCountDigits] = '\0';
    int clsno = char2num(clschar);
    // read pads missing bytes with zeros, so the size is what reveals a truncated header.
    if (clsptr.size() < static_cast<std::size_t>(rec::kDirHeaderSize)) clsno = -1;
    if (clsno < 0) {
        error("Group record file error!");
        return clsno;
    }
    return static_cast<int>(rec::clamp_to_present(
        clsno, rec::records_present(clsptr.size(), rec::kDirHeaderSize, rec::kDirRecordSize)));
}

int classcmp(const char* cls) {
    const int clsno = totalCls();
    if (clsno < 0) return -2;
    char clsrec[rec::kDirRecordSize];
    clsptr.seek(rec::kDirHeaderSize);
    // One seek suffices: each read advances a whole record. The first of equal names wins.
    for (int i = 0; i < clsno; ++i) {
        clsptr.read(clsrec, sizeof clsrec);
        if (stricmp(clsrec, sizeof clsrec, cls, SIZE_MAX) == 0) return i;
    }
    return -1;
}

// The person file's header check and the directory file's count and names.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "data/core.hpp"
#include "data/stricmp.hpp"

namespace core {

// Stops at a NUL or after kCountDigits characters, whichever comes first, so a field that fills
// its whole width needs no terminator.
int char2num(const char* charno) {
    return rec::parse_count(std::string_view(charno, strnlen(charno, rec::kCountDigits)));
}

// One seek, then the fields in file order. The counts are parsed before validity is known, so they
// mean something only when valid is set.
Header check_header(RecordFile& persons) {
    Header header;
    unsigned char mark[2];
    char TOTALSTUD[rec::kCountDigits + 1] = {};
    char REFCOUNT[rec::kRefCountDigits + 1] = {};
    persons.seek(0);
    persons.read(mark, 2);
    persons.read(header.year, rec::kYearDigits);
    persons.read(TOTALSTUD, rec::kCountDigits);
    persons.read(REFCOUNT, rec::kRefCountDigits);
    header.total = char2num(TOTALSTUD);
    header.refcount = char2num(REFCOUNT);
    const std::size_t size = persons.size();
    // The mark is stored low byte first: bytes 0x34 0x12 would read as 0x1234.
    header.valid = size >= static_cast<std::size_t>(rec::kHeaderSize) &&
                   (mark[0] | mark[1] << 8) == rec::kMark && header.total <= rec::kMaxPersons;
    if (header.valid)
        header.total = static_cast<int>(rec::clamp_to_present(
            header.total, rec::records_present(size, rec::kHeaderSize, rec::kRecordSize)));
    return header;
}

// Returns -1 for a file shorter than its header or a negative count, which keeps failure apart
// from an empty directory list, 0.
int directory_count(RecordFile& dirs) {
    char clschar[rec::kDirCountDigits + 1];
    dirs.seek(0);
    dirs.read(clschar, rec::kDirCountDigits);
    clschar[rec::kDirCountDigits] = '\0';
    const int clsno = char2num(clschar);
    if (dirs.size() < static_cast<std::size_t>(rec::kDirHeaderSize) || clsno < 0) return -1;
    return static_cast<int>(rec::clamp_to_present(
        clsno, rec::records_present(dirs.size(), rec::kDirHeaderSize, rec::kDirRecordSize)));
}

// Reads on from a single seek, so the first of several equal names wins; a count of 0 gives -1.
int find_directory(RecordFile& dirs, int count, const char* cls) {
    char clsrec[rec::kDirRecordSize];
    dirs.seek(rec::kDirHeaderSize);
    for (int i = 0; i < count; ++i) {
        dirs.read(clsrec, sizeof clsrec);
        // The record is bounded by its size, as a full one has no NUL; cls must end in one.
        if (stricmp(clsrec, sizeof clsrec, cls, SIZE_MAX) == 0) return i;
    }
    return -1;
}

std::string directory_name(RecordFile& dirs, int i) {
    char clsrec[rec::kDirRecordSize];
    dirs.seek(rec::dir_offset(i));
    dirs.read(clsrec, sizeof clsrec);
    return std::string(clsrec, strnlen(clsrec, sizeof clsrec));
}

}  // namespace core

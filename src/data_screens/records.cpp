#include "data_screens/records.hpp"

#include <fcntl.h>

#include <cstring>

#include "data/core.hpp"
#include "data/files.hpp"
#include "data/journal.hpp"
#include "data/messages.hpp"
#include "screen/winclass.hpp"

namespace {
// A pair whose replacement was cut short may be one year's person file with
// another's directory file: while its journal is pending, neither file of it
// opens, and the reader says so as for a file that cannot be opened.
char open_pair_file(RecordFile& file, const char* path, const char* failure) {
    if (!rec::journal_pending(AT_FDCWD, rec::year_of(path)) && file.open(path)) return 0;
    error(failure);
    return 1;
}
}  // namespace

char studopen(const char*) {
    return open_pair_file(studptr, studfile, message::kCannotOpenPersons);
}

char clsopen(const char*) {
    return open_pair_file(clsptr, clsfile, message::kCannotOpenDirectories);
}

bool filetest() {
    if (studopen("r")) return false;
    const core::Header header = core::check_header(studptr);
    studptr.close();
    std::memcpy(YEAR, header.year, sizeof YEAR);
    totalstud = header.total;
    refcount = header.refcount;
    if (!header.valid) error(message::kInvalidPersons);
    return header.valid;
}

int totalCls() {
    const int clsno = core::directory_count(clsptr);
    if (clsno < 0) error(message::kInvalidDirectories);
    return clsno;
}

int classcmp(const char* cls) {
    const int clsno = totalCls();
    if (clsno < 0) return -2;
    return core::find_directory(clsptr, clsno, cls);
}

#include "data_screens/records.hpp"

#include <cstring>

#include "data/core.hpp"
#include "data/files.hpp"
#include "data/messages.hpp"
#include "screen/winclass.hpp"

char studopen(const char*) {
    if (studptr.open(studfile)) return 0;
    error(message::kCannotOpenPersons);
    return 1;
}

char clsopen(const char*) {
    if (clsptr.open(clsfile)) return 0;
    error(message::kCannotOpenDirectories);
    return 1;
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

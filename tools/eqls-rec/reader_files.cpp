/*
 * Opens the reader's two files under the folder's lock, person file first, and sets ready_ only if
 * no step fails. The lock comes first because taking it may finish or undo a replacement that a
 * build left cut short, which renames the very files opened next. Converting a typed name stands
 * apart and shares no state with this.
 */
#include "reader_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data/messages.hpp"
#include "replacement.hpp"
#include "text/cp437_text.hpp"

namespace rectool {
namespace {

// Why the reader could not be started in dir, as changing into it would
// fail; 0 when it could.
int folder_fault(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return ::access(dir.c_str(), X_OK) == 0 ? 0 : errno;
}

}  // namespace

void tell(std::FILE* err, const char* message) {
    std::fprintf(err, "eqls-rec: %s\n", message);
}

ReaderFiles::ReaderFiles(const std::string& dir, const std::string& year, bool wait,
                         std::FILE* err) {
    if (!lock_for_reading(dir, year, wait, lock_, err)) return;
    // lock_for_reading also returns true when locking fails for a reason other than a busy folder,
    // so a missing folder gets this far and is reported here.
    if (const int folder_errno = folder_fault(dir)) {
        std::fprintf(err, "eqls-rec: %s: %s\n", dir.c_str(), std::strerror(folder_errno));
        return;
    }
    const char* fault = nullptr;
    if (!persons_.open((dir + "/mas" + year + ".rec").c_str())) {
        fault = message::kCannotOpenPersons;
    } else {
        const core::Header header = core::check_header(persons_);
        total_ = header.total;
        if (!header.valid)
            fault = message::kInvalidPersons;
        else if (!directories_.open((dir + "/sub" + year + ".rec").c_str()))
            fault = message::kCannotOpenDirectories;
    }
    if (fault)
        tell(err, fault);
    else
        ready_ = true;
}

bool as_typed(const std::string& utf8, int room, std::string& cp437) {
    text::TextFault fault;
    if (!text::utf8_to_cp437(utf8, cp437, fault)) return false;
    while (!cp437.empty() && cp437.back() == ' ') cp437.pop_back();
    // Measured after the blanks are gone: with a room of 4, "ANNA" and two blanks passes.
    return cp437.size() <= static_cast<std::size_t>(room);
}

}  // namespace rectool

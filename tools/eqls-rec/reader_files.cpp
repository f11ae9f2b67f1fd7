/*
 * Opens a folder's pair of record files for reading, and turns typed text into the bytes an entry
 * field holds. The constructor goes from lock to person file, header and directory file; the first
 * failure ends it with ready_ still false.
 */
#include "reader_files.hpp"

#include "data/messages.hpp"
#include "reading_lock.hpp"
#include "text/cp437_text.hpp"

namespace rectool {
void tell(std::FILE* err, const char* message) {
    std::fprintf(err, "eqls-rec: %s\n", message);
}

ReaderFiles::ReaderFiles(const std::string& dir, const std::string& year, bool wait,
                         std::FILE* err) {
    if (!lock_for_reading(dir, year, wait, lock_, err)) return;
    std::string why;
    // lock_for_reading also returns true when the folder could not be opened, so this second try
    // is what yields the reason.
    if (lock_.fd() < 0 && !lock_.open(dir, why)) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return;
    }
    const char* fault = nullptr;
    if (!persons_.open_at(lock_.fd(), ("mas" + year + ".rec").c_str())) {
        fault = message::kCannotOpenPersons;
    } else {
        const core::Header header = core::check_header(persons_);
        total_ = header.total;
        if (!header.valid)
            fault = message::kInvalidPersons;
        else if (!directories_.open_at(lock_.fd(), ("sub" + year + ".rec").c_str()))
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
    // Measured after the trim: with room 4, "ANNA  " passes and "ANNAS" does not.
    return cp437.size() <= static_cast<std::size_t>(room);
}

}  // namespace rectool

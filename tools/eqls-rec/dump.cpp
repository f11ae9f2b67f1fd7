/*
 * Turns the bytes of a record file into text, choosing the form by what file_kind finds in the
 * bytes rather than by the file's name. write_dump is the shared core: dump_text runs it over
 * bytes in memory, run_dump over a file read under the folder's lock. Text goes to a TextOutput
 * and oddities to a separate note, so a damaged file still gives its readable records, while a
 * refusal comes back as false with its reason in why.
 */
#include "dump.hpp"

#include "data/journal.hpp"
#include "data/layout.hpp"
#include "folder_lock.hpp"
#include "record_reading.hpp"
#include "reading_lock.hpp"
#include "source.hpp"

namespace rectool {
namespace {

// An empty result means the count matches and no bytes are left over; run_dump relies on that for
// its exit status. A negative counted stands for a count that is not digits. With counted 5,
// present 3 and stray 10, the note says the header holds a count of 5, the file 3 records and 10
// stray bytes.
std::string note_for(const Extent& e, const char* what) {
    if (e.counted == static_cast<long>(e.present) && e.stray == 0) return {};
    const std::string counted =
        e.counted < 0 ? "a count that is not digits" : "a count of " + std::to_string(e.counted);
    return "the header holds " + counted + ", the file " + std::to_string(e.present) + " " + what +
           (e.stray ? " and " + std::to_string(e.stray) + " stray bytes" : "") +
           "; shown: " + std::to_string(e.readable()) + " (see eqls-rec check)";
}

void dump_persons(std::string_view bytes, TextOutput& out, std::string& note) {
    const Extent e = person_extent(bytes);
    write_person_csv_header(out);
    // Bounded by readable(), not by the header's count, which may disagree with the file.
    for (long r = 0; r < e.readable(); ++r) {
        write_person_csv_row(
            bytes.substr(static_cast<std::size_t>(rec::person_offset(static_cast<int>(r))),
                         static_cast<std::size_t>(rec::kRecordSize)),
            out);
    }
    note = note_for(e, "records");
}

void dump_directories(std::string_view bytes, TextOutput& out, std::string& note) {
    const Extent e = directory_extent(bytes);
    for (long r = 0; r < e.readable(); ++r) {
        const std::string_view record =
            bytes.substr(static_cast<std::size_t>(rec::dir_offset(static_cast<int>(r))),
                         static_cast<std::size_t>(rec::kDirRecordSize));
        out.put_cp437(record, false);
        out.end_line();
    }
    note = note_for(e, "records");
}

// Writes the dump of bytes to out and what is odd about them to note; false,
// with a reason and nothing written, when the bytes are no record file.
bool write_dump(std::string_view bytes, TextOutput& out, std::string& note, std::string& why) {
    switch (file_kind(bytes)) {
        case FileKind::Persons:
            // The comma operator runs the dump, which returns nothing, and then yields true.
            // Testing has_header first keeps a refusal from leaving a CSV header in out.
            if (person_extent(bytes).has_header) return dump_persons(bytes, out, note), true;
            why = "a person file too short to hold its header";
            return false;
        case FileKind::Directories:
            if (directory_extent(bytes).has_header) return dump_directories(bytes, out, note), true;
            why = "a directory file too short to hold its header";
            return false;
        case FileKind::Neither:
            break;
    }
    why = "neither a person file (mark 0x1234) nor a directory file (three count digits)";
    return false;
}

}  // namespace

void write_person_csv_header(TextOutput& out) {
    for (int f = 0; f < rec::kFieldCount; ++f) {
        if (f) out.put(',');
        out.put(rec::kFields[f].name);
    }
    out.end_line();
}

void write_person_csv_row(std::string_view record, TextOutput& out) {
    // Only the pointer is passed on and the view's length is lost, so record must span a whole
    // record.
    out.put_person_row(record.data());
}

bool dump_text(std::string_view bytes, DumpText& dump, std::string& why) {
    // Cleared first, so that a reused dump keeps no old text or note when the bytes are refused.
    dump = {};
    TextOutput out;
    if (!write_dump(bytes, out, dump.note, why)) return false;
    dump.text = out.text();
    return true;
}

int run_dump(const std::string& path, std::FILE* out, std::FILE* err, bool wait) {
    FolderLock lock;
    const std::size_t slash = path.rfind('/');
    // Without a slash, npos + 1 wraps to 0 and name is the whole path, its folder "."; for "/x"
    // the folder must be given as "/", since substr(0, 0) would be empty.
    const std::string name = path.substr(slash + 1);
    if (!lock_for_reading(slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash),
                          rec::year_of(name), wait, lock, err))
        return 1;
    HeldBytes held;
    std::string why;
    if (!hold_bytes_at(lock.at(), lock.name_of(name), path, kPersonFileLimit, held, why)) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    std::string_view bytes = held.text;
    std::size_t ignored = held.ignored;
    const std::size_t directory_max = kDirectoryFileLimit.bytes;
    // The kind is known only from the bytes, so the file is read under the person limit and a
    // directory file cut afterwards. If 1200 bytes were read and the directory limit were 1000,
    // 200 would be added to those the read had already left out.
    if (file_kind(bytes) == FileKind::Directories && bytes.size() > directory_max) {
        ignored += bytes.size() - directory_max;
        bytes = bytes.substr(0, directory_max);
    }
    std::string note;
    TextOutput text(out);
    if (!write_dump(bytes, text, note, why)) {
        std::fprintf(err, "eqls-rec: %s: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    text.flush();
    if (!note.empty()) std::fprintf(err, "eqls-rec: %s: %s\n", path.c_str(), note.c_str());
    if (ignored)
        std::fprintf(err, "eqls-rec: %s: the %zu bytes past its first %zu were not read\n",
                     path.c_str(), ignored, bytes.size());
    // A damaged person file is dumped as far as it can be, but that is no
    // success.
    return note.empty() || file_kind(bytes) != FileKind::Persons ? 0 : 1;
}

}  // namespace rectool

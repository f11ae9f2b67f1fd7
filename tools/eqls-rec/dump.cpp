#include "dump.hpp"

#include "csv_reader.hpp"
#include "data/journal.hpp"
#include "data/layout.hpp"
#include "folder_lock.hpp"
#include "record_reading.hpp"
#include "replacement.hpp"
#include "source.hpp"
#include "text/cp437_text.hpp"

namespace rectool {
namespace {

std::string note_for(const Extent& e, const char* what) {
    if (e.counted == static_cast<long>(e.present) && e.stray == 0) return {};
    const std::string counted =
        e.counted < 0 ? "a count that is not digits" : "a count of " + std::to_string(e.counted);
    return "the header holds " + counted + ", the file " + std::to_string(e.present) + " " + what +
           (e.stray ? " and " + std::to_string(e.stray) + " stray bytes" : "") +
           "; shown: " + std::to_string(e.readable()) + " (see eqls-rec check)";
}

void dump_persons(std::string_view bytes, DumpText& dump) {
    const Extent e = person_extent(bytes);
    dump.text += person_csv_header();
    for (long r = 0; r < e.readable(); ++r)
        dump.text += person_csv_row(
            bytes.substr(static_cast<std::size_t>(rec::person_offset(static_cast<int>(r))),
                         static_cast<std::size_t>(rec::kRecordSize)));
    dump.note = note_for(e, "records");
}

void dump_directories(std::string_view bytes, DumpText& dump) {
    const Extent e = directory_extent(bytes);
    for (long r = 0; r < e.readable(); ++r) {
        const std::string_view record =
            bytes.substr(static_cast<std::size_t>(rec::dir_offset(static_cast<int>(r))),
                         static_cast<std::size_t>(rec::kDirRecordSize));
        dump.text += text::cp437_to_utf8(field_text(record, 0, rec::kDirRecordSize), false) + '\n';
    }
    dump.note = note_for(e, "records");
}

}  // namespace

std::string person_csv_header() {
    std::string line;
    for (int f = 0; f < rec::kFieldCount; ++f)
        line += std::string(f ? "," : "") + rec::kFields[f].name;
    return line + '\n';
}

std::string person_csv_row(std::string_view record) {
    std::string line;
    for (int f = 0; f < rec::kFieldCount; ++f) {
        const auto& field = rec::kFields[f];
        const std::string_view text = field_text(record, field.offset, field.room);
        line += std::string(f ? "," : "") + csv_field(text::cp437_to_utf8(text, true));
    }
    return line + '\n';
}

bool dump_text(std::string_view bytes, DumpText& dump, std::string& why) {
    dump = {};
    switch (file_kind(bytes)) {
        case FileKind::Persons:
            if (person_extent(bytes).has_header) return dump_persons(bytes, dump), true;
            why = "a person file too short to hold its header";
            return false;
        case FileKind::Directories:
            if (directory_extent(bytes).has_header) return dump_directories(bytes, dump), true;
            why = "a directory file too short to hold its header";
            return false;
        case FileKind::Neither:
            break;
    }
    why = "neither a person file (mark 0x1234) nor a directory file (three count digits)";
    return false;
}

int run_dump(const std::string& path, std::FILE* out, std::FILE* err, bool wait) {
    FolderLock lock;
    const std::size_t slash = path.rfind('/');
    if (!lock_for_reading(slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash),
                          rec::year_of(path.substr(slash + 1)), wait, lock, err))
        return 1;
    Source source;
    std::string why;
    if (!read_source(path, source, why, kPersonFileLimit)) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    const std::size_t directory_max = kDirectoryFileLimit.bytes;
    if (file_kind(source.text) == FileKind::Directories && source.text.size() > directory_max) {
        source.ignored += source.text.size() - directory_max;
        source.text.resize(directory_max);
    }
    DumpText dump;
    if (!dump_text(source.text, dump, why)) {
        std::fprintf(err, "eqls-rec: %s: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    std::fwrite(dump.text.data(), 1, dump.text.size(), out);
    if (!dump.note.empty())
        std::fprintf(err, "eqls-rec: %s: %s\n", path.c_str(), dump.note.c_str());
    if (source.ignored)
        std::fprintf(err, "eqls-rec: %s: the %zu bytes past its first %zu were not read\n",
                     path.c_str(), source.ignored, source.text.size());
    return 0;
}

}  // namespace rectool

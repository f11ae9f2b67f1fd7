#include "check.hpp"

#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "data/layout.hpp"
#include "folder_lock.hpp"
#include "profiles.hpp"
#include "record_reading.hpp"
#include "replacement.hpp"
#include "text/cp437_text.hpp"

namespace rectool {
namespace {

class Problems {
public:
    explicit Problems(std::vector<std::string>& lines) : lines_(lines) {}
    void add(const std::string& path, const std::string& what) {
        lines_.push_back(path + ": " + what);
    }

private:
    std::vector<std::string>& lines_;
};

// Header bytes or a name in quotes, as they can be shown on a terminal.
std::string quoted(std::string_view bytes) {
    std::string text = text::cp437_to_utf8(bytes, false);
    text.insert(text.begin(), '"');
    text.push_back('"');
    return text;
}

// Count digits up to their NUL, as the reader takes them.
std::string digits_shown(std::string_view digits) {
    return quoted(digits.substr(0, digits.find('\0')));
}

std::string record_label(long r) {
    return "record " + std::to_string(r) + ": ";
}

void check_count(const Source& file, const Extent& e, std::string_view digits, Problems& problems) {
    if (e.counted < 0) {
        problems.add(file.path, "count " + digits_shown(digits) + " is not digits");
    } else if (e.counted != e.present || e.stray != 0) {
        problems.add(file.path,
                     "count " + std::to_string(e.counted) +
                         " does not match the file size: " + (file.ignored ? "more than " : "") +
                         std::to_string(e.present) + " records" +
                         (e.stray ? " and " + std::to_string(e.stray) + " stray bytes" : ""));
    }
}

// False when the file is too short or its mark is wrong: its records then
// mean nothing.
bool check_person_header(const Source& file, const Extent& e, Problems& problems) {
    const std::string_view bytes = file.text;
    if (!e.has_header) {
        problems.add(file.path, "too short to hold its header: " + std::to_string(bytes.size()) +
                                    " bytes, the header takes " + std::to_string(rec::kHeaderSize));
        return false;
    }
    const unsigned mark =
        static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8;
    if (mark != rec::kMark) {
        char text[64];
        std::snprintf(text, sizeof text, "bad mark 0x%04X, the reader needs 0x%04X", mark,
                      static_cast<unsigned>(rec::kMark));
        problems.add(file.path, text);
        return false;
    }
    check_count(file, e, bytes.substr(rec::kCountAt, rec::kCountDigits), problems);
    if (e.counted > rec::kMaxPersons)
        problems.add(file.path, "count " + std::to_string(e.counted) + " is more than " +
                                    std::to_string(rec::kMaxPersons) +
                                    ", which the reader refuses");
    const std::string_view second = bytes.substr(rec::kRefCountAt, rec::kRefCountDigits);
    if (rec::parse_count(second) < 0)
        problems.add(file.path, "second count " + digits_shown(second) + " is not digits");
    return true;
}

// One problem for each control byte of a value: the screen would act on it
// instead of drawing it.
void check_controls(const std::string& path, const std::string& label, std::string_view text,
                    Problems& problems) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (text::is_control(byte))
            problems.add(path, label + "control byte " + std::to_string(byte) + " at character " +
                                   std::to_string(i + 1) + ", which the screen cannot draw");
    }
}

std::string_view record_at(std::string_view bytes, long offset, long size) {
    return bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
}

// Checks every person record's fields and returns the folded texts of all
// listing slices, which the directory names are looked up in.
std::unordered_set<std::string> check_persons(const Source& file, Problems& problems) {
    std::unordered_set<std::string> slices;
    const Extent e = person_extent(file.text);
    if (!check_person_header(file, e, problems)) return slices;
    std::unordered_map<std::string, long> identifiers;
    for (long r = 0; r < e.present; ++r) {
        const std::string_view record =
            record_at(file.text, rec::person_offset(static_cast<int>(r)), rec::kRecordSize);
        // The values of the records the reader and dump look at, judged as
        // build judges them.
        const bool read = r < e.readable();
        for (int id = 0; id < rec::kFieldCount; ++id) {
            const rec::Field& f = rec::kFields[id];
            const std::string label = record_label(r) + f.name + ": ";
            const std::string_view text = field_text(record, f.offset, f.room);
            if (text.size() == static_cast<std::size_t>(f.room))
                problems.add(file.path,
                             label + "no NUL within its " + std::to_string(f.room) + " bytes");
            else if (const auto reason = misfit(static_cast<rec::FieldId>(id), text);
                     read && reason)
                problems.add(file.path, label + *reason);
            if (read) check_controls(file.path, label, text, problems);
        }
        // The identifier search finds the first only.
        const auto [it, fresh] = identifiers.emplace(
            text::fold_case(field_text(record, 0, rec::kFields[rec::IDNO].room)), r);
        if (read && !fresh)
            problems.add(file.path, record_label(r) + "idno: repeats record " +
                                        std::to_string(it->second) + ", letter case aside");
        for (int k = 0; k < rec::kSlices; ++k)
            slices.insert(
                text::fold_case(field_text(record, rec::slice_offset(k), rec::kSliceLen)));
    }
    return slices;
}

// What is wrong with one directory name, or an empty text.
std::string name_fault(std::string_view name, const std::unordered_set<std::string>* slices) {
    if (name.size() > static_cast<std::size_t>(rec::kDirNameMax))
        return std::to_string(name.size()) + " characters; the directory field takes " +
               std::to_string(rec::kDirNameMax);
    if (!name.empty() && name.back() == ' ')
        return "ends in a blank, which the directory field drops";
    if (slices && !slices->count(text::fold_case(name)))
        return "no person record holds it in a listing slice";
    return {};
}

void check_directories(const Source& file, const std::unordered_set<std::string>* slices,
                       Problems& problems) {
    const Extent e = directory_extent(file.text);
    if (!e.has_header) {
        problems.add(file.path, "too short to hold its header: " +
                                    std::to_string(file.text.size()) + " bytes");
        return;
    }
    check_count(file, e, std::string_view(file.text).substr(0, rec::kDirCountDigits), problems);
    std::unordered_map<std::string, long> seen;
    for (long r = 0; r < e.present; ++r) {
        const std::string_view record =
            record_at(file.text, rec::dir_offset(static_cast<int>(r)), rec::kDirRecordSize);
        const std::string_view name = field_text(record, 0, rec::kDirRecordSize);
        const std::string label = record_label(r) + quoted(name) + ": ";
        if (name.size() == static_cast<std::size_t>(rec::kDirRecordSize)) {
            problems.add(file.path, label + "no NUL within its 41 bytes");
            continue;
        }
        check_controls(file.path, label, name, problems);
        if (const std::string fault = name_fault(name, slices); !fault.empty())
            problems.add(file.path, label + fault);
        const auto [it, fresh] = seen.emplace(text::fold_case(name), r);
        if (!fresh)
            problems.add(file.path, label + "repeats record " + std::to_string(it->second) +
                                        ", letter case aside");
    }
}

// A file longer than its format allows was read only as far as the format
// goes.
void report_ignored(const Source& file, const char* kind, Problems& problems) {
    if (file.ignored)
        problems.add(file.path, "larger than " + std::string(kind) + " can be; the " +
                                    std::to_string(file.ignored) + " bytes past its first " +
                                    std::to_string(file.text.size()) + " were not read");
}

// Whether the person file's records can be searched at all.
bool persons_usable(const Source& persons) {
    return person_extent(persons.text).has_header && file_kind(persons.text) == FileKind::Persons;
}

}  // namespace

std::vector<std::string> check_files(const Source& persons, const Source& directories) {
    std::vector<std::string> lines;
    Problems problems(lines);
    const std::unordered_set<std::string> slices = check_persons(persons, problems);
    check_directories(directories, persons_usable(persons) ? &slices : nullptr, problems);
    return lines;
}

int run_check(const std::string& dir, const std::string& year, std::FILE* out, std::FILE* err,
              bool wait) {
    FolderLock lock;
    if (!lock_for_reading(dir, year, wait, lock, err)) return 1;
    std::vector<std::string> lines;
    Problems problems(lines);
    Source persons, directories;
    std::string why;
    std::unordered_set<std::string> slices;
    const bool have_persons =
        read_source(dir + "/mas" + year + ".rec", persons, why, kPersonFileLimit);
    if (have_persons) {
        report_ignored(persons, "a person file", problems);
        slices = check_persons(persons, problems);
    } else {
        lines.push_back(why);
    }
    if (read_source(dir + "/sub" + year + ".rec", directories, why, kDirectoryFileLimit)) {
        report_ignored(directories, "a directory file", problems);
        check_directories(directories, have_persons && persons_usable(persons) ? &slices : nullptr,
                          problems);
    } else {
        lines.push_back(why);
    }
    for (const std::string& line : lines) std::fprintf(out, "%s\n", line.c_str());
    return lines.empty() ? 0 : 1;
}

}  // namespace rectool

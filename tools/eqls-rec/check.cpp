#include "check.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "check_lines.hpp"
#include "check_persons.hpp"
#include "data/core.hpp"
#include "data/layout.hpp"
#include "file_spans.hpp"
#include "first_holders.hpp"
#include "folder_lock.hpp"
#include "reading_lock.hpp"
#include "record_reading.hpp"
#include "text/cp437_text.hpp"

namespace rectool {

void append_quoted(std::string& out, std::string_view bytes) {
    out.push_back('"');
    text::append_cp437_as_utf8(out, bytes, false);
    out.push_back('"');
}

std::string quoted(std::string_view bytes) {
    std::string text;
    append_quoted(text, bytes);
    return text;
}

void check_count(const CheckedFile& file, int counted, long present, long stray,
                 std::string_view digits, Problems& problems) {
    // The reader takes a count that a NUL ends before its first digit as 0,
    // but no build writes one: it is no count of digits, and dump refuses it.
    if (counted < 0 || digits.empty() || digits[0] == '\0') {
        problems.add(file.path,
                     "count " + quoted(digits.substr(0, digits.find('\0'))) + " is not digits");
    } else if (counted != present || stray != 0) {
        problems.add(file.path,
                     "count " + std::to_string(counted) + " does not match the file size: " +
                         (file.ignored ? "more than " : "") + std::to_string(present) + " records" +
                         (stray ? " and " + std::to_string(stray) + " stray bytes" : ""));
    }
}

void check_controls(const std::string& path, const std::string& label, std::string_view text,
                    Problems& problems, long record, std::string_view field) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!text::is_control(byte)) continue;
        const std::string what = label + "control byte " + std::to_string(byte) + " at character " +
                                 std::to_string(i + 1) + ", which the screen cannot draw";
        if (record < 0)
            problems.add(path, what);
        else
            problems.add(path, what, record, field, "control byte");
    }
}

void Problems::add(const std::string& path, const std::string& what, long r, std::string_view field,
                   std::string_view kind) {
    records_.insert({path, r});
    Kind& k = kinds_[{path, std::string(field), std::string(kind)}];
    if (++k.count <= kShownPerKind) {
        lines_.push_back(path + ": " + what);
        return;
    }
    if (k.count == kShownPerKind + 1) k.at = lines_.size(), k.first = r;
    k.last = r;
}

std::string Problems::finish() {
    // From the last place back, so that each place stays where it was.
    std::vector<std::pair<std::size_t, std::string>> summed;
    std::size_t total = lines_.size();
    for (const auto& [key, k] : kinds_) {
        if (k.count <= kShownPerKind) continue;
        total += k.count - kShownPerKind;
        const auto& [path, field, kind] = key;
        summed.push_back({k.at, path + ": " + record_label(k.first) + field + ": and " +
                                    std::to_string(k.count - kShownPerKind) +
                                    " more records with the same problem (first at record " +
                                    std::to_string(k.first) + ", last at record " +
                                    std::to_string(k.last) + ")"});
    }
    std::stable_sort(summed.begin(), summed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [at, line] : summed)
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
    const auto counted = [](std::size_t n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    if (records_.empty()) return counted(total, "problem");
    return counted(total, "problem") + " in " + counted(records_.size(), "record");
}

namespace {

// What is wrong with a directory name that is not empty, or an empty text.
std::string name_fault(std::string_view name, bool held) {
    if (name.size() > static_cast<std::size_t>(rec::kDirNameMax))
        return std::to_string(name.size()) + " characters; the directory field takes " +
               std::to_string(rec::kDirNameMax);
    if (name.back() == ' ') return "ends in a blank, which the directory field drops";
    if (!held) return "no person record holds it in a listing slice";
    return {};
}

// The names of the directory records the reader reads, without their NUL.
std::vector<std::string_view> directory_names(std::string_view bytes, long count) {
    std::vector<std::string_view> names;
    for (long r = 0; r < count; ++r)
        names.push_back(
            field_text(bytes.substr(static_cast<std::size_t>(rec::dir_offset(static_cast<int>(r))),
                                    static_cast<std::size_t>(rec::kDirRecordSize)),
                       0, rec::kDirRecordSize));
    return names;
}

// The names the reader reads of a directory file; none when it is too short
// for its header.
std::vector<std::string_view> readable_names(std::string_view text) {
    const Extent e = directory_extent(text);
    if (!e.has_header) return {};
    return directory_names(text, e.readable());
}

// names: readable_names(file.text); held: for each, whether a person record
// holds it, if the person records mean anything.
void check_directories(const CheckedFile& file, const std::vector<std::string_view>& names,
                       const std::optional<std::vector<bool>>& held, Problems& problems) {
    const Extent e = directory_extent(file.text);
    if (!e.has_header) {
        problems.add(file.path, "too short to hold its header: " +
                                    std::to_string(file.text.size()) + " bytes");
        return;
    }
    check_count(file, e.counted, e.present, e.stray, file.text.substr(0, rec::kDirCountDigits),
                problems);
    FirstHolders seen(names.size(),
                      [&](long r) { return names[static_cast<std::size_t>(r)].data(); });
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto r = static_cast<long>(i);
        const std::string_view name = names[i];
        const std::string label = record_label(r) + quoted(name) + ": ";
        if (name.size() == static_cast<std::size_t>(rec::kDirRecordSize)) {
            problems.add(file.path, label + "no NUL within its 41 bytes");
            continue;
        }
        check_controls(file.path, label, name, problems);
        // An empty name is said once, not also as a repeat of another.
        if (name.empty()) {
            problems.add(file.path, label + "empty; a directory needs a name");
            continue;
        }
        if (const std::string fault = name_fault(name, !held || (*held)[i]); !fault.empty())
            problems.add(file.path, label + fault);
        if (const long first = seen.first_of(name, r); first != r)
            problems.add(file.path,
                         label + "repeats record " + std::to_string(first) + ", letter case aside");
    }
}

// A file longer than its format allows was read only as far as the format
// goes.
void report_ignored(const std::string& path, std::size_t read, std::size_t ignored,
                    const char* kind, Problems& problems) {
    if (ignored)
        problems.add(path, "larger than " + std::string(kind) + " can be; the " +
                               std::to_string(ignored) + " bytes past its first " +
                               std::to_string(read) + " were not read");
}

CheckedFile checked(const Source& source) {
    return {source.path, source.text, source.ignored};
}

}  // namespace

CheckReport check_files(const Source& persons, const Source& directories) {
    CheckReport report;
    Problems problems(report.problems);
    TextLines warnings("");
    const std::vector<std::string_view> names = readable_names(directories.text);
    const FileSpans person_bytes(persons.text);
    const auto held = check_persons(persons.path, person_bytes, names, problems, warnings);
    check_directories(checked(directories), names, held, problems);
    problems.finish();
    report.warnings = warnings.lines();
    return report;
}

int run_check(const std::string& dir, const std::string& year, std::FILE* out, std::FILE* err,
              bool wait) {
    FolderLock lock;
    if (!lock_for_reading(dir, year, wait, lock, err)) return 1;
    CheckReport report;
    Problems problems(report.problems);
    TextLines warnings("");
    // The directory names are read first, to be looked for in each block of
    // person records as it is checked; their problems are told after the
    // person file's.
    Source directories;
    std::string directories_why;
    const std::string directories_name = "sub" + year + ".rec";
    const bool directories_read =
        read_source_at(lock.at(), lock.name_of(directories_name), dir + "/" + directories_name,
                       directories, directories_why, kDirectoryFileLimit);
    const std::vector<std::string_view> names =
        directories_read ? readable_names(directories.text) : std::vector<std::string_view>{};
    // The person file is read a chunk at a time: every byte of it is judged
    // once.
    const std::string persons_name = "mas" + year + ".rec";
    const std::string persons_path = dir + "/" + persons_name;
    FileSpans person_bytes;
    std::string why;
    std::optional<std::vector<bool>> held;
    if (person_bytes.open_at(lock.at(), lock.name_of(persons_name), persons_path, kPersonFileLimit,
                             why)) {
        report_ignored(persons_path, person_bytes.size(), person_bytes.ignored(), "a person file",
                       problems);
        held = check_persons(persons_path, person_bytes, names, problems, warnings);
    } else {
        report.problems.push_back(why);
    }
    if (directories_read) {
        report_ignored(directories.path, directories.text.size(), directories.ignored,
                       "a directory file", problems);
        check_directories(checked(directories), names, held, problems);
    } else {
        report.problems.push_back(directories_why);
    }
    const std::string counted = problems.finish();
    std::string text;
    for (const std::string& line : report.problems) text.append(line).push_back('\n');
    std::fwrite(text.data(), 1, text.size(), out);
    // Standard error is unbuffered: the warnings and the closing line leave
    // in one write, not three a line.
    std::string told = warnings.take_text();
    if (!report.problems.empty()) told += "eqls-rec: check: " + counted + "\n";
    std::fwrite(told.data(), 1, told.size(), err);
    return report.problems.empty() ? 0 : 1;
}

}  // namespace rectool

#include "build.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "data/beside.hpp"
#include "data/journal.hpp"
#include "data/record_file.hpp"
#include "directories.hpp"
#include "fault_hook.hpp"
#include "folder_lock.hpp"
#include "folder_words.hpp"
#include "make_folder.hpp"
#include "profiles.hpp"
#include "record_writer.hpp"
#include "replacement.hpp"
#include "same_names.hpp"
#include "text/cp437_text.hpp"
#include "transliteration.hpp"

namespace rectool {

namespace {

// What a build gathers of each person as it is read: the same names, and the
// directory names where no names file gives them.
class Gathered final : public PersonSink {
public:
    Gathered(const std::string& path, bool directories, WrittenAhead* ahead) : ahead_(ahead) {
        if (directories) directories_.emplace(path);
    }

    void expect(std::size_t most) override { same_.emplace(most); }
    void taken(const PersonRecords& persons, int person,
               const std::array<int, rec::kFieldCount>& lines) override {
        if (ahead_) ahead_->laid(persons.file.data(), persons.file.size());
        same_->add(persons.records(), person);
        if (directories_) directories_->add(persons, person, lines);
        const char* record = persons.records().data() + rec::kRecordSize * person;
        if (record[rec::kFields[rec::MALE_MARK].offset] != 0 &&
            record[rec::kFields[rec::FEMALE_MARK].offset] != 0)
            both_marks_.push_back(lines[rec::FEMALE_MARK]);
    }

    const NameChains& same_names() const { return same_->chains(); }
    // The lines of the female marks of persons marked as both sexes.
    const std::vector<int>& both_marks() const { return both_marks_; }
    std::vector<std::string> directories(Refusals& refusals) {
        return directories_->take(refusals);
    }

private:
    WrittenAhead* ahead_;
    std::optional<SameNames> same_;  // from expect, which the reading calls first
    std::optional<PersonDirectories> directories_;
    std::vector<int> both_marks_;
};

// The card and the listing show both marks side by side.
std::vector<Warning> both_marks_warnings(const std::vector<int>& lines, const std::string& path) {
    std::vector<Warning> warnings;
    for (const int line : lines)
        warnings.push_back({line, rec::FEMALE_MARK,
                            path + ":" + std::to_string(line) +
                                ": female_mark: warning: male_mark is set too; the card and the "
                                "listing show both marks"});
    return warnings;
}

// One warning a line, thousands of them for a large directory: appended to
// one text, with no string made for each part. The other warnings of the
// profiles, in line order, go in between where their lines fall.
std::string profile_warnings(const PersonRecords& persons, const NameChains& same,
                             const std::string& path, const std::vector<Warning>& others) {
    std::string warnings;
    // Room for a line of each repeat at once: growing a text of megabytes
    // step by step copies it each time into fresh pages.
    warnings.reserve((path.size() + 160) * same.repeats());
    auto other = others.begin();
    const auto others_before = [&](int line, int order) {
        for (; other != others.end() &&
               (other->line < line || (other->line == line && other->order < order));
             ++other)
            warnings.append(other->text).push_back('\n');
    };
    for (int first = 0; first < persons.count(); ++first) {
        if (!same.first_of_many(first)) continue;
        others_before(persons.lines[static_cast<std::size_t>(first)].name, rec::NAME);
        warnings += path;
        warnings += ':';
        append_number(warnings, persons.lines[static_cast<std::size_t>(first)].name);
        warnings += ": name: warning: ";
        text::append_cp437_as_utf8(warnings, persons.value(first, rec::NAME), false);
        warnings += " is the name on lines ";
        same.append_listed(warnings, first, [&persons](int p) {
            return persons.lines[static_cast<std::size_t>(p)].name;
        });
        warnings += ", letter case aside; the name lookup reaches only the first\n";
    }
    others_before(std::numeric_limits<int>::max(), 0);
    return warnings;
}

// Warnings in line order, then in the order of their fields.
std::vector<Warning> in_order(std::vector<Warning> warnings) {
    std::stable_sort(warnings.begin(), warnings.end(), [](const Warning& a, const Warning& b) {
        return a.line != b.line ? a.line < b.line : a.order < b.order;
    });
    return warnings;
}

}  // namespace

bool make_record_files(const SourceText& profiles, const std::optional<Source>& names,
                       const std::string& year, RecordFiles& files, Refusals& refusals,
                       bool transliterate, WrittenAhead* ahead) {
    PersonRecords persons;
    Gathered gathered(profiles.path, !names, ahead);
    Transliteration letters(transliterate);
    read_profiles(profiles, persons, refusals, gathered, letters);
    const std::vector<std::string> directories =
        names ? read_directory_names(*names, refusals, letters) : gathered.directories(refusals);
    if (!refusals.empty()) {
        // Its thread reads the records, which go with this function.
        if (ahead) ahead->stop();
        return false;
    }
    recwriter::PersonFileOptions options;
    options.year = year;
    recwriter::put_person_header(persons.file, static_cast<std::size_t>(persons.count()), options);
    // The person file is whole: its hash, for the journal, is taken on
    // another processor while the warnings are written out here.
    core::Beside hashing;
    hashing.start([&files, &persons] {
        files.persons_hash = rec::content_hash(persons.file.data(), persons.file.size());
    });
    std::vector<Warning> others = letters.warnings(profiles.path);
    for (Warning& w : both_marks_warnings(gathered.both_marks(), profiles.path))
        others.push_back(std::move(w));
    files.warnings = profile_warnings(persons, gathered.same_names(), profiles.path,
                                      in_order(std::move(others)));
    if (names)
        for (const Warning& w : letters.warnings(names->path))
            files.warnings.append(w.text).push_back('\n');
    hashing.join();
    if (ahead) files.persons_written = ahead->finish(persons.file.data(), persons.file.size());
    files.persons = std::move(persons.file);
    files.directories = recwriter::directory_file(directories);
    return true;
}

int run_build(const BuildRequest& request, std::FILE* err) {
    // The replaced files' pages are freed on another processor while this
    // one frees the build's own memory: made first, it is joined last.
    core::Beside freeing;
    std::vector<int> replaced;
    std::string why;
    RecordFile profiles;
    std::optional<Source> names;
    if (!map_source(request.profiles, profiles, why, kProfilesLimit) ||
        (request.directories &&
         !read_source(*request.directories, names.emplace(), why, kNamesLimit))) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    // The input is judged whole before anything is made: a refused build
    // leaves no folder, file or temporary behind.
    RecordFiles files;
    Refusals refusals;
    const SourceText text{request.profiles, {profiles.bytes(0, profiles.size()), profiles.size()}};
    WrittenAhead ahead(request.out_dir);
    if (!make_record_files(text, names, request.year, files, refusals, request.transliterate,
                           &ahead)) {
        std::string told;
        for (const std::string& line : refusals.lines()) told.append(line).push_back('\n');
        told += "eqls-rec: build: " + refusals.summary() + "; nothing was written\n";
        std::fwrite(told.data(), 1, told.size(), err);
        return 1;
    }
    fault_point("after-reading");
    if (!make_folder(request.out_dir, why)) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    FolderLock lock;
    if (!lock.open(request.out_dir, why) || !lock.lock_build(request.wait, why)) {
        if (lock.busy())
            why = request.out_dir +
                  ": another build is writing into this folder; try again when it is done";
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    if (!lock.lock_pair(true, true)) {
        say_unlocked(request.out_dir, err);
        return 1;
    }
    const bool recovered = recover_folder(request.out_dir, lock.fd(), err, request.year);
    lock.unlock_pair();
    if (!recovered) return 1;
    // In one write: standard error is unbuffered, and a directory of many
    // repeated names would otherwise make a system call for each line.
    std::fwrite(files.warnings.data(), 1, files.warnings.size(), err);
    // Where the folder is not the one the unnamed file was made in, the
    // bytes are written anew.
    if (!ahead.made_in(lock.fd())) {
        ahead.release();
        files.persons_written = -1;
    }
    const std::vector<NewFile> pair{
        {"mas" + request.year + ".rec", &files.persons, files.persons_written, files.persons_hash},
        {"sub" + request.year + ".rec", &files.directories}};
    const bool done = replace_files(request.out_dir, lock.fd(), pair, why, err, &replaced);
    if (!replaced.empty())
        freeing.start([replaced] {
            for (const int fd : replaced) ::close(fd);
        });
    if (!done) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace rectool

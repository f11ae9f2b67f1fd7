/*
 * Builds the person file and the directory file in memory and then puts both into the output
 * folder together. run_build makes the folder, takes its lock and recovers the folder before it
 * reads any input; make_record_files then fills both byte vectors and the warnings. Gathered rides
 * along with the reading of the profiles, so same names and directory names are collected in that
 * one pass. Refusals end the run before a file is replaced, while warnings are printed and the
 * build goes on.
 */
#include "build.hpp"

#include <cstdio>
#include <utility>

#include "data/record_file.hpp"
#include "directories.hpp"
#include "folder_lock.hpp"
#include "make_folder.hpp"
#include "profiles.hpp"
#include "record_writer.hpp"
#include "replacement.hpp"
#include "same_names.hpp"
#include "text/cp437_text.hpp"

namespace rectool {

namespace {

// What a build gathers of each person as it is read: the same names, and the
// directory names where no names file gives them.
class Gathered final : public PersonSink {
public:
    // directories is true when there is no names file. Otherwise directories_ stays empty and the
    // persons' values are not gathered.
    Gathered(const std::string& path, bool directories) {
        if (directories) directories_.emplace(path);
    }

    void expect(std::size_t most) override { same_.emplace(most); }
    void taken(const PersonRecords& persons, int person,
               const std::array<int, rec::kFieldCount>& lines) override {
        // same_ is empty until expect has run, so a person handed over before that would use an
        // optional without a value.
        same_->add(persons.records(), person);
        if (directories_) directories_->add(persons, person, lines);
    }

    const NameChains& same_names() const { return same_->chains(); }
    // May be called only on an object made with directories set, since it uses directories_
    // without a check. make_record_files keeps to this by testing names in both places.
    std::vector<std::string> directories(Refusals& refusals) {
        return directories_->take(refusals);
    }

private:
    std::optional<SameNames> same_;  // from expect, which the reading calls first
    std::optional<PersonDirectories> directories_;
};

// One warning a line, thousands of them for a large directory: appended to
// one text, with no string made for each part.
std::string same_name_warnings(const PersonRecords& persons, const NameChains& same,
                               const std::string& path) {
    std::string warnings;
    for (int first = 0; first < persons.count(); ++first) {
        // Persons with a name of their own and the later ones of a group are passed over, so a
        // name held by three persons gives one warning, at the first of them.
        if (!same.first_of_many(first)) continue;
        warnings += path;
        warnings += ':';
        append_number(warnings, persons.lines[static_cast<std::size_t>(first)].name);
        warnings += ": name: warning: ";
        warnings += text::cp437_to_utf8(persons.value(first, rec::NAME), false);
        warnings += " is the name on lines ";
        same.append_listed(warnings, first, [&persons](int p) {
            return persons.lines[static_cast<std::size_t>(p)].name;
        });
        warnings += ", letter case aside; the name lookup reaches only the first\n";
    }
    return warnings;
}

}  // namespace

bool make_record_files(const SourceText& profiles, const std::optional<Source>& names,
                       const std::string& year, RecordFiles& files, Refusals& refusals) {
    PersonRecords persons;
    Gathered gathered(profiles.path, !names);
    read_profiles(profiles, persons, refusals, gathered);
    // Read even when the profiles were refused, so that one run reports what is wrong in both
    // inputs.
    const std::vector<std::string> directories =
        names ? read_directory_names(*names, refusals) : gathered.directories(refusals);
    if (!refusals.empty()) return false;
    files.warnings = same_name_warnings(persons, gathered.same_names(), profiles.path);
    recwriter::PersonFileOptions options;
    options.year = year;
    // The header needs the final count, so it is put in once all persons are read, and before the
    // file's bytes are moved out of persons below.
    recwriter::put_person_header(persons.file, static_cast<std::size_t>(persons.count()), options);
    files.persons = std::move(persons.file);
    files.directories = recwriter::directory_file(directories);
    return true;
}

int run_build(const BuildRequest& request, std::FILE* err) {
    std::string why;
    // The folder has to exist before its lock can be taken.
    if (!make_folder(request.out_dir, why)) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    FolderLock lock;
    if (!lock.acquire(request.out_dir, FolderLock::Exclusive, request.wait, why)) {
        // A lock held by another build gets a message that says what to do. Other failures keep
        // the reason that acquire gave.
        if (lock.busy())
            why = request.out_dir +
                  ": another build is writing into this folder; try again when it is done";
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    // Comes after the lock, so that no other build is at work in the folder meanwhile. The message
    // is left to recover_folder, which is given err.
    if (!recover_folder(request.out_dir, lock.fd(), err)) return 1;
    RecordFile profiles;
    std::optional<Source> names;
    // names is given a value only when a names file was asked for. Left empty, it tells
    // make_record_files to take the directory names from the profiles.
    if (!map_source(request.profiles, profiles, why, kProfilesLimit) ||
        (request.directories &&
         !read_source(*request.directories, names.emplace(), why, kNamesLimit))) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    RecordFiles files;
    Refusals refusals;
    const SourceText text{request.profiles, {profiles.bytes(0, profiles.size()), profiles.size()}};
    if (!make_record_files(text, names, request.year, files, refusals)) {
        for (const std::string& line : refusals.lines()) std::fprintf(err, "%s\n", line.c_str());
        return 1;
    }
    // In one write: standard error is unbuffered, and a directory of many
    // repeated names would otherwise make a system call for each line.
    std::fwrite(files.warnings.data(), 1, files.warnings.size(), err);
    // The pair holds pointers into files, which therefore has to stay alive and unchanged until
    // replace_files returns. Year 98 gives mas98.rec and sub98.rec.
    const std::vector<NewFile> pair{{"mas" + request.year + ".rec", &files.persons},
                                    {"sub" + request.year + ".rec", &files.directories}};
    if (!replace_files(request.out_dir, lock.fd(), pair, why, err)) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace rectool

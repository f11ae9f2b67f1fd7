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

// "2", "2 and 7", "2, 7 and 12".
std::string listed(const std::vector<int>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += i + 1 == lines.size() ? " and " : ", ";
        out += std::to_string(lines[i]);
    }
    return out;
}

std::vector<std::string> same_name_warnings(const PersonRecords& persons, const std::string& path) {
    std::vector<std::string> warnings;
    for (const std::vector<int>& group : same_name_groups(persons.records(), persons.count())) {
        std::vector<int> lines;
        for (int p : group) lines.push_back(persons.lines[static_cast<std::size_t>(p)][rec::NAME]);
        const std::string name =
            text::cp437_to_utf8(persons.value(group.front(), rec::NAME), false);
        warnings.push_back(path + ":" + std::to_string(lines.front()) + ": name: warning: " + name +
                           " is the name on lines " + listed(lines) +
                           ", letter case aside; the name lookup reaches only the first");
    }
    return warnings;
}

}  // namespace

bool make_record_files(const SourceText& profiles, const std::optional<Source>& names,
                       const std::string& year, RecordFiles& files, Refusals& refusals) {
    PersonRecords persons;
    read_profiles(profiles, persons, refusals);
    const std::vector<std::string> directories =
        names ? read_directory_names(*names, refusals)
              : directories_from(persons, profiles.path, refusals);
    if (!refusals.empty()) return false;
    files.warnings = same_name_warnings(persons, profiles.path);
    recwriter::PersonFileOptions options;
    options.year = year;
    recwriter::put_person_header(persons.file, static_cast<std::size_t>(persons.count()), options);
    files.persons = std::move(persons.file);
    files.directories = recwriter::directory_file(directories);
    return true;
}

int run_build(const BuildRequest& request, std::FILE* err) {
    std::string why;
    if (!make_folder(request.out_dir, why)) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    FolderLock lock;
    if (!lock.acquire(request.out_dir, FolderLock::Exclusive, request.wait, why)) {
        if (lock.busy())
            why = request.out_dir +
                  ": another build is writing into this folder; try again when it is done";
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    if (!recover_folder(request.out_dir, lock.fd(), err)) return 1;
    RecordFile profiles;
    std::optional<Source> names;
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
    std::string warnings;
    for (const std::string& line : files.warnings) warnings.append(line).push_back('\n');
    std::fwrite(warnings.data(), 1, warnings.size(), err);
    const std::vector<NewFile> pair{{"mas" + request.year + ".rec", &files.persons},
                                    {"sub" + request.year + ".rec", &files.directories}};
    if (!replace_files(request.out_dir, lock.fd(), pair, why, err)) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace rectool

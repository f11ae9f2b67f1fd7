#include "build.hpp"

#include <cstdio>

#include "directories.hpp"
#include "folder_lock.hpp"
#include "make_folder.hpp"
#include "profiles.hpp"
#include "record_writer.hpp"
#include "replacement.hpp"

namespace rectool {

bool make_record_files(const Source& profiles, const std::optional<Source>& names,
                       const std::string& year, RecordFiles& files, Refusals& refusals) {
    const std::vector<ProfileRow> rows = read_profiles(profiles, refusals);
    const std::vector<std::string> directories =
        names ? read_directory_names(*names, refusals)
              : directories_from(rows, profiles.path, refusals);
    if (!refusals.empty()) return false;
    std::vector<recwriter::Person> persons;
    persons.reserve(rows.size());
    for (const ProfileRow& row : rows) persons.push_back(row.person);
    recwriter::PersonFileOptions options;
    options.year = year;
    files.persons = recwriter::person_file(persons, options);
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
    Source profiles;
    std::optional<Source> names;
    if (!read_source(request.profiles, profiles, why, kProfilesLimit) ||
        (request.directories &&
         !read_source(*request.directories, names.emplace(), why, kNamesLimit))) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    RecordFiles files;
    Refusals refusals;
    if (!make_record_files(profiles, names, request.year, files, refusals)) {
        for (const std::string& line : refusals.lines()) std::fprintf(err, "%s\n", line.c_str());
        return 1;
    }
    const std::vector<NewFile> pair{{"mas" + request.year + ".rec", &files.persons},
                                    {"sub" + request.year + ".rec", &files.directories}};
    if (!replace_files(request.out_dir, lock.fd(), pair, why, err)) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace rectool

#include "build.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "directories.hpp"
#include "profiles.hpp"
#include "record_writer.hpp"

namespace rectool {
namespace {

struct Target {
    std::string path;
    const std::vector<unsigned char>* bytes;
    std::string tmp;
};

void remove_temporaries(const std::vector<Target>& targets) {
    for (const Target& t : targets)
        if (!t.tmp.empty()) std::remove(t.tmp.c_str());
}

// What stood at a target's path before: a second name for it, so that it can
// be put back if a later rename fails.
struct Previous {
    bool existed = false;
    std::string saved;  // empty when the file system cannot link it

    explicit Previous(const std::string& path) : existed(::access(path.c_str(), F_OK) == 0) {
        if (!existed) return;
        saved = path + ".old.XXXXXX";
        // mkstemp finds a free name; link needs it free again.
        const int fd = mkstemp(saved.data());
        if (fd >= 0) {
            ::close(fd);
            std::remove(saved.c_str());
        }
        if (fd < 0 || ::link(path.c_str(), saved.c_str()) != 0) saved.clear();
    }
    // After a failure: the old file back, or no file where there was none.
    void restore(const std::string& path) const {
        if (!existed)
            std::remove(path.c_str());
        else if (!saved.empty())
            std::rename(saved.c_str(), path.c_str());
    }
    void discard() const {
        if (!saved.empty()) std::remove(saved.c_str());
    }
};

// Every temporary first, then the renames, so that a failure leaves the old
// files as they were.
bool write_together(std::vector<Target>& targets, std::string& why) {
    for (Target& t : targets) {
        if (!recwriter::write_temporary(t.path, *t.bytes, t.tmp, why)) {
            t.tmp.clear();
            remove_temporaries(targets);
            return false;
        }
    }
    std::vector<Previous> previous;
    std::size_t done = 0;
    for (; done < targets.size(); ++done) {
        previous.emplace_back(targets[done].path);
        if (std::rename(targets[done].tmp.c_str(), targets[done].path.c_str()) != 0) {
            why = targets[done].path + ": " + std::strerror(errno);
            break;
        }
        targets[done].tmp.clear();
    }
    const bool ok = done == targets.size();
    for (std::size_t i = 0; i < previous.size(); ++i) {
        if (ok || i == done)
            previous[i].discard();
        else
            previous[i].restore(targets[i].path);
    }
    remove_temporaries(targets);
    return ok;
}

}  // namespace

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
    Source profiles;
    std::optional<Source> names;
    if (!read_source(request.profiles, profiles, why) ||
        (request.directories && !read_source(*request.directories, names.emplace(), why))) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    RecordFiles files;
    Refusals refusals;
    if (!make_record_files(profiles, names, request.year, files, refusals)) {
        for (const std::string& line : refusals.lines()) std::fprintf(err, "%s\n", line.c_str());
        return 1;
    }
    const std::string base = request.out_dir + "/";
    std::vector<Target> targets{{base + "mas" + request.year + ".rec", &files.persons, {}},
                                {base + "sub" + request.year + ".rec", &files.directories, {}}};
    if (!write_together(targets, why)) {
        std::fprintf(err, "eqls-rec: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace rectool

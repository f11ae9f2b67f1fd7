// Replacing a pair of files in one folder together, so that whatever stops a
// build, a power cut included, the folder holds the old pair or the new one.
//
// Under the folder's exclusive lock a build writes each new file as a
// temporary beside its place and syncs it, keeps a second name of each old
// file, and writes a journal saying which temporary becomes which name; then
// it renames both, and removes the journal and the old files' second names.
// The next command that finds a journal finishes the replacement, or, when a
// temporary is missing, puts the old files back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rectool {

struct NewFile {
    std::string name;  // in the folder, for example mas98.rec
    const std::vector<unsigned char>* bytes;
    // An unnamed file of the folder that holds the bytes already
    // (written_ahead.hpp), or -1.
    int written = -1;
    // The bytes' hash for the journal (rec::content_hash), where it is taken
    // already.
    std::optional<std::uint64_t> hash = std::nullopt;
};

// Writes and renames the files into the folder open as dirfd, its build lock
// held; the pair's lock is taken exclusively while the journal exists. A new file takes the mode,
// owner and group of the file it replaces, or 0666 less the umask; an owner or group this user may
// not give is said on err after the files are in place, and the build goes on. A file in place that
// is not a regular file (a symbolic link, say) is refused before anything is written. INT, TERM and
// HUP before the renames remove the temporary files and end the process with 128 + the signal; one
// that comes during the renames waits until both files are in place. False, with "path: reason" in
// why, when anything fails, a full disk included; the old files are then in place and nothing of
// the build is left, or why says what is left and what settles it. With
// held, each old file whose second name is removed is first opened there (a
// path only), so that the caller frees its pages by closing it, beside other
// work: removing a name only drops the file's last link.
bool replace_files(const std::string& dir, int dirfd, const std::vector<NewFile>& files,
                   std::string& why, std::FILE* err, std::vector<int>* held = nullptr);

// Finishes or undoes the replacement that a trusted journal in the folder
// describes and removes whatever temporary file a stopped build left, saying
// what it did on err. The build lock and the pair's lock are held
// exclusively. False, after a line that names the command that repairs it,
// when a journal stays pending, and when the journal is not trusted: then
// nothing is renamed or removed. year names the pair in that line where the
// journal does not.
bool recover_folder(const std::string& dir, int dirfd, std::FILE* err, std::string_view year = {});

// Whether a stopped build may have left anything in the folder open as
// dirfd: its temporaries, second names, journal or build lock.
bool stopped_build_left_files(int dirfd);

}  // namespace rectool

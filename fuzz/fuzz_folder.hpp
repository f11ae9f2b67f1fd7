// The private folder each fuzz process works in, and what keeps libFuzzer's
// own paths (corpus, artifacts, the program for -fork) those of the folder it
// was started from.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// An absolute path to a folder of this process alone, made on first use in
// memory (/dev/shm) where the system has a tmpfs there, and removed at exit:
// on a disk file system, rewriting a truncated file starts its write-back at
// every close, and that took most of each run. EQLS_FUZZ_FOLDER names the
// folder instead, for runs that must repeat: the path reaches the compared
// bytes that the mutations take up.
const std::string& private_folder();

// Writes bytes to path, truncating what was there.
void write_file(const std::string& path, std::string_view bytes);
// The bytes of the file at path.
std::string read_file(const std::string& path);

// The private folder as the working folder while it lives, for code that
// names its files relative to it (the reader opens masYY.rec as it starts);
// then the folder the process had before.
class InPrivateFolder {
public:
    InPrivateFolder();
    ~InPrivateFolder();
    InPrivateFolder(const InPrivateFolder&) = delete;
    InPrivateFolder& operator=(const InPrivateFolder&) = delete;

private:
    int previous_;
};

// For LLVMFuzzerInitialize: a crash found while a run is inside another
// folder still leaves its input where it was asked for, so the artifact
// prefix is made absolute (the starting folder when none is given).
void absolute_artifact_prefix(int* argc, char*** argv);

}  // namespace fuzz

// Every target's start: the runs of some enter another folder (the reader
// names its files relative to the working folder, and so do the command
// line's words), so a crash found there still leaves its input where libFuzzer
// was asked to.
#include "fuzz_folder.hpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::absolute_artifact_prefix(argc, argv);
    return 0;
}

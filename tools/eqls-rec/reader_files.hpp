// The reader's two files in a folder, opened and judged as the reader does
// at start-up, for the commands that print what the reader shows; and text
// as the reader's entry fields take it.
#pragma once

#include <cstdio>
#include <string>

#include "data/core.hpp"
#include "data/record_file.hpp"
#include "folder_lock.hpp"

namespace rectool {

class ReaderFiles {
public:
    // Opens the folder once and takes its lock for reading (waiting for a
    // build where wait says so), opens masYY.rec there, checks its header,
    // then opens subYY.rec; a failure is told on err as "eqls-rec: " and the
    // reader's message. The lock is held as long as the files.
    ReaderFiles(const std::string& dir, const std::string& year, bool wait, std::FILE* err);
    ReaderFiles(const ReaderFiles&) = delete;
    ReaderFiles& operator=(const ReaderFiles&) = delete;

    // True when both files are open and the person file's header passes.
    bool ready() const { return ready_; }
    core::Persons persons() { return {persons_, total_}; }
    RecordFile& directories() { return directories_; }

private:
    FolderLock lock_;
    RecordFile persons_;
    RecordFile directories_;
    int total_ = 0;
    bool ready_ = false;
};

// One of the reader's messages on err, as eqls-rec tells them.
void tell(std::FILE* err, const char* message);

// A name as the reader's entry field of `room` characters holds it: code page
// 437, trailing blanks dropped. False when it cannot be typed there.
bool as_typed(const std::string& utf8, int room, std::string& cp437);

}  // namespace rectool

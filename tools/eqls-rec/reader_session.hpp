// The reader's own files, openers and messages, for the commands that print
// what the reader shows: the folder is the current directory, the file names
// are formed as at start-up, and the error box's messages go to a stream.
#pragma once

#include <cstdio>
#include <string>

namespace rectool {

class ReaderSession {
public:
    // Moves into dir and names the files for the year code; the reader's
    // messages go to err as "eqls-rec: message" until the session ends.
    ReaderSession(const std::string& dir, const std::string& year, std::FILE* err);
    // Closes both files and gives back the folder and the error box.
    ~ReaderSession();
    ReaderSession(const ReaderSession&) = delete;
    ReaderSession& operator=(const ReaderSession&) = delete;

    // True when the folder was entered and the person file's header passes
    // the start-up check; false after saying why.
    bool ready() const { return ready_; }

private:
    int previous_dir_ = -1;
    bool ready_ = false;
};

// A name as the reader's entry field of `room` characters holds it: code page
// 437, trailing blanks dropped. False when it cannot be typed there.
bool as_typed(const std::string& utf8, int room, std::string& cp437);

}  // namespace rectool

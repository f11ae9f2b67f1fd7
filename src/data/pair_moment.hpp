// Both files of a pair opened at one moment: the folder opened once, its
// pair's lock taken shared for that moment, the journal looked at, both
// files opened relative to the folder, the lock let go. A rebuild after the
// moment is not seen through the files it opened, one before it is seen
// whole; a pending or untrusted journal, or a build that holds the lock too
// long, keeps both files from opening.
#pragma once

#include <chrono>
#include <string>

namespace rec {

// Why a file of the pair did not open at its moment, as found then.
struct PairFault {
    enum class About { File, Journal, Folder };
    About about = About::File;
    std::string reason;  // "No such file or directory", "a build left ...", ...
};

class PairMoment {
public:
    enum Which { Persons = 0, Directories = 1 };

    PairMoment() = default;
    ~PairMoment() { close(); }
    PairMoment(const PairMoment&) = delete;
    PairMoment& operator=(const PairMoment&) = delete;

    // Opens the pair of year code year in the folder dir (named as shown in
    // messages by shown_dir), waiting at most `most` for the pair's lock.
    void take(const std::string& dir, const std::string& shown_dir, const std::string& year,
              std::chrono::milliseconds most);
    // Whether the file is still to be handed out from this moment.
    bool holds(Which which) const { return held_[which]; }
    // The file's descriptor, now its caller's to close, or -1 with why in
    // fault. Each file is handed out once.
    int hand_out(Which which, PairFault& fault);
    // Closes what was not handed out.
    void close();

private:
    int fd_[2] = {-1, -1};
    PairFault fault_[2];
    bool held_[2] = {false, false};
};

}  // namespace rec

// One update of the screen, in one write: everything the terminal library
// and the backend send for it is gathered and handed to the terminal at once.
// The library writes to a descriptor of its own, in pieces (after every
// cursor move until its first endwin, and whenever its buffer is full), so
// that descriptor points at a memory file while an update is made.
#pragma once

#include <string>

namespace con {

class UpdateWriter {
public:
    // tty is the terminal's descriptor; the library is to write to descriptor().
    explicit UpdateWriter(int tty);
    ~UpdateWriter();
    UpdateWriter(const UpdateWriter&) = delete;
    UpdateWriter& operator=(const UpdateWriter&) = delete;

    int descriptor() const { return library_; }
    // From now on the library's bytes are gathered. The library must not
    // change the terminal's modes or ask its size until end.
    void begin();
    // Bytes of our own, in order with the library's.
    void add(const std::string& bytes);
    // The descriptor is the terminal's again; what was gathered is written
    // in one write when send is true, and dropped otherwise.
    void end(bool send);

private:
    int tty_;
    int library_ = -1;
    int memory_ = -1;  // -1 where no memory file can be made: bytes go straight out
};

}  // namespace con

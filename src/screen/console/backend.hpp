// The narrow interface between the cell model and whatever shows it.
#pragma once

namespace con {

class Screen;

class Backend {
public:
    virtual ~Backend() = default;
    // Bring the display up to date with the cells, the cursor and its shape.
    virtual void show(const Screen& screen) = 0;
    // Block for one key: a character code 1-255, or key::extended(scan).
    virtual int read_key() = 0;
    virtual void bell() = 0;
    // Whether the keyboard types the letters of code page 437 above 127
    // (codes 128-254), as a terminal in a UTF-8 locale does.
    virtual bool types_cp437_letters() const { return false; }
    // The program ends: leave the last screen shown and give the display back.
    virtual void finish(const Screen& screen) = 0;
};

}  // namespace con

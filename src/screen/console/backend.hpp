// The narrow interface between the cell model and whatever shows it.
#pragma once

namespace con {

class PartView;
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
    // The screen now has rows rows (25 or 50). A display with fewer asks to
    // grow to them; one that asked for a taller screen before asks for its
    // old size back if it changed.
    virtual void screen_rows(int /*rows*/) {}
    // While parts is set, a display with fewer rows than the screen shows the
    // part it places on the display, with the part's note on the last row;
    // null shows the screen from its top row again.
    virtual void show_parts(PartView* /*parts*/) {}
    // The next key read takes mouse input too (a menu, the pick list, the
    // listing), or not: a display that can asks for mouse reports only
    // while it does. Mouse input reaches read_key as key::mouse codes.
    virtual void want_mouse(bool /*on*/) {}
    // The program ends: leave the last screen shown and give the display back.
    virtual void finish(const Screen& screen) = 0;
};

}  // namespace con

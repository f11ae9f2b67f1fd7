// The scripted backend: a keyboard that plays a script of key codes and a
// display that only counts what it is asked to show. It runs the program on
// the cell model for eqls-snapshot, the fuzz targets and the tests.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "screen/console/backend.hpp"
#include "screen/console/parts.hpp"
#include "screen/console/screen.hpp"

namespace con {

// The program read a key after its script ran out.
struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptedBackend : public Backend {
public:
    // Appends key codes; an extended key is written key::extended(scan), and
    // mouse input as key::mouse codes.
    void keys(std::initializer_list<int> codes);
    // Appends each character of text as one key.
    void type(const std::string& text);
    std::size_t remaining() const { return script_.size(); }

    void show(const Screen&) override;
    // The next key of the script; throws ScriptExhausted when there is none.
    // A change of rows made by on_read is placed first, as a resize would be.
    int read_key() override;
    void bell() override { ++bells; }
    void show_parts(PartView* parts) override { parts_ = parts; }
    void want_mouse(bool on) override { mouse_wanted = on; }
    void finish(const Screen&) override { finished = true; }
    bool types_cp437_letters() const override { return cp437_letters; }

    // A keyboard that types code page 437's letters, as in a UTF-8 locale.
    bool cp437_letters = false;

    // Called before each key is read, while the screen waits for it.
    std::function<void()> on_read;
    // The rows of the display; fewer than the screen's show it in parts.
    int rows = kMaxRows;
    // The part of the screen shown, while the console shows it in parts.
    const Part* part() const { return parts_ ? &parts_->shown() : nullptr; }

    // Whether the wait now reading takes the mouse.
    bool mouse_wanted = false;
    int shows = 0;
    int bells = 0;
    int reads = 0;
    bool finished = false;

private:
    std::deque<int> script_;
    PartView* parts_ = nullptr;
};

}  // namespace con

// A keyboard that plays a script of key codes, for tests and fuzz targets.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "screen/console/backend.hpp"

namespace test {

struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// end() was reached; status is what the process would have exited with.
struct ExitCalled {
    int status;
};

class ScriptedBackend : public con::Backend {
public:
    // Appends key codes; an extended key is written key::extended(scan).
    void keys(std::initializer_list<int> codes);
    // Appends each character of text as one key.
    void type(const std::string& text);
    std::size_t remaining() const { return script_.size(); }

    void show(const con::Screen&) override { ++shows; }
    int read_key() override;
    void bell() override { ++bells; }
    void finish(const con::Screen&) override { finished = true; }
    bool types_cp437_letters() const override { return cp437_letters; }

    // A keyboard that types code page 437's letters, as in a UTF-8 locale.
    bool cp437_letters = false;

    // Called before each key is read, while the screen waits for it.
    std::function<void()> on_read;

    int shows = 0;
    int bells = 0;
    int reads = 0;
    bool finished = false;

private:
    std::deque<int> script_;
};

// Starts the program as `eqls 98` in the current directory on screen with
// keys as its keyboard, until the script runs out or the program ends.
void run_program(con::Screen& screen, ScriptedBackend& keys);

// Puts the system's globals back as they are before start-up and closes
// both data files.
void reset_globals();

}  // namespace test

// The terminal backend: shows the cell model on a real terminal through
// ncursesw and reads its keys. The terminal library is included only by the
// implementation, never by a header.
#pragma once

#include <memory>
#include <string>

#include "screen/console/backend.hpp"
#include "screen/console/colour_map.hpp"

namespace con {

class TerminalBackend : public Backend {
public:
    // Takes over the terminal. Returns null, with a one-line reason in why,
    // when standard input or output is not a terminal or the terminal type is
    // unknown; the terminal is then untouched. colours is what the user
    // asked for; the terminal's description says what it can show. Without
    // mouse no mouse reports are ever asked for.
    static std::unique_ptr<TerminalBackend> start(ColourChoice colours, bool mouse,
                                                  std::string& why);
    ~TerminalBackend() override;

    void show(const Screen& screen) override;
    int read_key() override;
    void bell() override;
    bool types_cp437_letters() const override;
    void screen_rows(int rows) override;
    void show_parts(PartView* parts) override;
    void want_mouse(bool on) override;
    void finish(const Screen& screen) override;

private:
    TerminalBackend();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace con

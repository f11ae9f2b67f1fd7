// Shows the system's 16 colours on the terminal through the terminal
// backend, as eqls would with the same command line and environment, and
// ends: row 1 holds the foregrounds 0-15 on black, drawn as 0-9 and A-F;
// row 2 the backgrounds 0-7 under white, drawn as a-h.
//   eqls_e2e_colour_chart [--colors=terminal]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen/console/colour_map.hpp"
#include "screen/console/screen.hpp"
#include "screen/console/terminal.hpp"
#include "shell/options.hpp"

int main(int argc, char** argv) {
    const Options options = parse_options(argc, argv);
    std::string why;
    auto terminal = con::TerminalBackend::start(
        con::colour_choice(options.terminal_colours, std::getenv("NO_COLOR")), options.mouse, why);
    if (!terminal) {
        std::fprintf(stderr, "colour chart: %s\n", why.c_str());
        return 1;
    }
    con::Screen screen;
    screen.setcursortype(con::NOCURSOR);
    screen.gotoxy(1, 1);
    for (int fg = 0; fg < 16; ++fg) {
        screen.textattr(fg);
        screen.putch(static_cast<unsigned char>("0123456789ABCDEF"[fg]));
    }
    screen.gotoxy(1, 2);
    for (int bg = 0; bg < 8; ++bg) {
        screen.textattr(bg * 16 + 15);
        screen.putch(static_cast<unsigned char>('a' + bg));
    }
    terminal->show(screen);
    terminal->finish(screen);
}

// Runs the program on the cell model with a script of keys and writes the
// screen that waits for the next key as an SVG picture. Used to make the
// README's pictures from the program itself.
//
//   eqls-snapshot [--rows=N] OUT.svg KEY...   (in the folder that holds mas98.rec)
//
// With --rows the display has N rows, and a screen taller than that is
// drawn as the terminal shows it then: the part of it shown and the note.
// A KEY is one character, or one of Enter Esc Tab Up Down Left Right Home
// End PgUp PgDn Ins Del Space.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "screen/console/keys.hpp"
#include "screen/console/scripted.hpp"
#include "shell/run.hpp"
#include "svg.hpp"

namespace {

int key_named(const char* name) {
    struct Named {
        const char* name;
        int code;
    } static const names[] = {
        {"Enter", key::Enter},
        {"Esc", key::Escape},
        {"Tab", key::Tab},
        {"Space", ' '},
        {"Up", key::extended(key::scan::Up)},
        {"Down", key::extended(key::scan::Down)},
        {"Left", key::extended(key::scan::Left)},
        {"Right", key::extended(key::scan::Right)},
        {"Home", key::extended(key::scan::Home)},
        {"End", key::extended(key::scan::End)},
        {"PgUp", key::extended(key::scan::PageUp)},
        {"PgDn", key::extended(key::scan::PageDown)},
        {"Ins", key::extended(key::scan::Insert)},
        {"Del", key::extended(key::scan::Delete)},
    };
    for (const auto& n : names)
        if (std::strcmp(n.name, name) == 0) return n.code;
    return std::strlen(name) == 1 ? static_cast<unsigned char>(name[0]) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    con::ScriptedBackend keys;
    int first = 1;
    if (argc > 1 && std::strncmp(argv[1], "--rows=", 7) == 0) {
        keys.rows = std::atoi(argv[1] + 7);
        ++first;
    }
    if (argc <= first || keys.rows < 2) {
        std::fputs("usage: eqls-snapshot [--rows=N] OUT.svg KEY...   (N at least 2)\n", stderr);
        return 2;
    }
    for (int i = first + 1; i < argc; ++i) {
        const int code = key_named(argv[i]);
        if (code < 0) {
            std::fprintf(stderr, "eqls-snapshot: unknown key '%s'\n", argv[i]);
            return 2;
        }
        keys.keys({code});
    }
    // The part shown at each key read; the last read is the one the script ran out at.
    std::optional<con::Part> part;
    keys.on_read = [&] {
        part.reset();
        if (keys.part() && !keys.part()->note.empty()) part = *keys.part();
    };
    con::Screen screen;
    ::run_program(screen, keys);
    std::ofstream(argv[first]) << (part ? part_svg(screen, *part) : screen_svg(screen));
    return 0;
}

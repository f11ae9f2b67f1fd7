// The program's entry point: options that need no screen, then the terminal.
#include <cstdio>
#include <cstring>
#include <string>

#include "screen/console/terminal.hpp"
#include "shell/run.hpp"

namespace {

constexpr const char* kUsage =
    "usage: eqls YY\n"
    "Browse the directory of personal profiles for the year code YY, read from\n"
    "masYY.rec and subYY.rec in the current directory.\n"
    "\n"
    "  eqls --help     show this text\n"
    "  eqls --version  show the version\n"
    "\n"
    "Keys: arrows move the bar, Enter chooses, Esc goes back, Page Down in a\n"
    "name or directory field opens the pick list. See eqls(1).\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("eqls %s\n", EQLS_VERSION);
        return 0;
    }
    std::string why;
    auto terminal = con::TerminalBackend::start(why);
    if (!terminal) {
        std::fprintf(stderr, "eqls: %s\n", why.c_str());
        return 1;
    }
    con::Screen screen;
    run_on(screen, *terminal, argc, argv);
}

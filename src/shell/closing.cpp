/*
 * Ends the program in two steps: the closing screen is drawn through the console, then the current
 * exit hook takes over. The default hook gives the terminal back and exits the process; another
 * hook may throw instead, which unwinds through end or end_failed to its catcher.
 */
#include "shell/closing.hpp"

#include <cstdio>
#include <cstdlib>

#include "screen/colour.hpp"
#include "screen/console/conio.hpp"
#include "screen/winclass.hpp"

namespace {
// The line goes after the terminal is given back, under the closing screen.
void exit_process(int status, const char* message) {
    con::finish();
    if (message) std::fprintf(stderr, "eqls: %s\n", message);
    std::exit(status);
}
ExitHook g_exit = exit_process;

void closing_screen() {
    // A pop-up's window may still be current here, so the full screen is selected first to make
    // the coordinates below absolute.
    con::window(1, 1, 80, 25);
    con::textattr(colour::closing_screen);
    con::_setcursortype(con::NORMALCURSOR);
    con::clrscr();
    con::textcolor(colour::closing_text);
    con::gotoxy(16, 8);
    con::cputs("Q U O R V A L E N T   L I B R A R Y   S Y S T E M");
    con::gotoxy(34, 12);
    con::cputs("Version 3.01");
    line(1, 14, 80, colour::closing_text);
    line(1, 17, 80, colour::closing_text);
    con::gotoxy(4, 15);
    con::cputs("Thank you for reading the Quorvalent directory of personal profiles.");
    con::gotoxy(8, 16);
    con::cputs("Marvessa Software House - directories for readers the world over.");
    con::gotoxy(1, 18);
}
}  // namespace

void set_exit_hook(ExitHook hook) {
    g_exit = hook;
}

void end() {
    closing_screen();
    g_exit(0, nullptr);
    std::abort();  // an exit hook never returns
}

void end_failed(const std::string& why) {
    closing_screen();
    // The pointer is good while why lives; a hook that throws must copy the text first.
    g_exit(1, why.c_str());
    std::abort();
}

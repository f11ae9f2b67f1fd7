#include "shell/submenu1.hpp"

#include <span>

#include "data/registration_text.hpp"
#include "screen/colour.hpp"
#include "screen/console/conio.hpp"
#include "screen/winclass.hpp"

namespace {

// Writes the rows as running text in colour `color` on black.
void say(int color, std::span<const char* const> rows) {
    con::textcolor(color);
    con::textbackground(colour::screen_background);
    for (const char* r : rows) con::cputs(r);
}

// A rule across the whole inner window; the cursor goes on at the next row.
void rule(int row) {
    line(1, static_cast<signed char>(row), 76, colour::registration_rule);
}

void announcement() {
    using namespace registration;
    con::cputs("\r\n");
    say(colour::registration_text, kHeading);
    say(colour::registration_highlight, kSlogans);
    rule(6);
    say(colour::registration_text, kOffer);
    rule(16);
    // The last address row moves past the window's bottom: the page scrolls
    // up one row and the web address takes the freed row.
    const char* const address[] = {kMaker, kStreet, kTown, kIsles, "\r\n"};
    say(colour::registration_text, address);
    const char* const web[] = {kWeb};
    say(colour::registration_highlight, web);
}

void order_form() {
    using namespace registration;
    con::clrscr();
    say(colour::registration_text, kOrder);
    say(colour::registration_form, kForm);
    say(colour::registration_highlight, kRemarks);
    rule(16);
    const char* const submit[] = {kSubmitTo, kStreet, kTown, kIsles};
    say(colour::registration_text, submit);
}

}  // namespace

void submenu1() {
    con::textbackground(colour::screen_background);
    WinClass win(2, 2, 78, 22, colour::registration_window, colour::registration_frame,
                 "<< REGISTRATION >>");
    win.open();
    announcement();
    con::getch();
    order_form();
    con::getch();
    win.close();
}

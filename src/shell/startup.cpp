/*
 * Draws the opening screens and leads from the command line to the main menu. start shows the
 * title, waits for a key and then branches: without a two-character year it runs submenu1 and
 * ends, otherwise it stores the year, builds both file names, tests the person file and enters the
 * menu loop.
 */
#include "shell/startup.hpp"

#include <cstring>

#include "common.hpp"
#include "data_screens/records.hpp"
#include "screen/colour.hpp"
#include "screen/winclass.hpp"
#include "shell/closing.hpp"
#include "shell/failed_start.hpp"
#include "shell/main_menu.hpp"
#include "shell/submenu1.hpp"

namespace {

// "EQLS" in five rows of block art, 33 columns each; '#' is drawn as 178.
constexpr const char* kLogo[5] = {
    "######    #####    ##       #####", "##       ##   ##   ##      ##    ",
    "#####    ##   ##   ##       #### ", "##       ##  ##    ##          ##",
    "######    #### #   ######  ##### ",
};

void at(int x, int y, const char* text) {
    con::gotoxy(x, y);
    con::cputs(text);
}

}  // namespace

void title_screen() {
    for (int r = 0; r < 5; ++r) {
        con::gotoxy(25, 5 + r);
        // Spaces are written too, so each row fills 33 columns, from 25 to 57.
        for (const char* p = kLogo[r]; *p; ++p) con::putch(*p == '#' ? 178 : ' ');
    }
    at(16, 11, "Q U O R V A L E N T   L I B R A R Y   S Y S T E M");
    at(26, 15, "This Software Is Designed By:");
    at(26, 17, "M A R V E S S A");
    at(26, 18, "12 Lantern Row, Suite 4");
    at(26, 19, "Port Elwen 30417");
    at(26, 20, "Quorvalent Isles");
    line(18, 21, 45, colour::title_text);
    at(22, 22, "M A R V E S S A   S O F T W A R E");
    line(18, 23, 45, colour::title_text);
}

void main_screen() {
    WinClass mainwin(1, 1, 80, 24, colour::main_window, colour::main_frame, "");
    // Positions below count from the inside of the frame, 78 columns by 22 rows, so a rule of 78
    // spans it and row 22 is the last. WinClass declares no destructor, so the window stays when
    // mainwin goes out of scope.
    mainwin.open();
    con::textcolor(colour::main_heading);
    at(8, 2, "  E A S Y   Q U O R V A L E N T   L I B R A R Y   S Y S T E M ");
    con::textcolor(colour::main_text);
    at(2, 22, "Easy Quorvalent Library System");
    at(66, 22, "Version 3.01");
    line(1, 21, 78, colour::main_rule);
    line(1, 19, 78, colour::main_rule);
    line(1, 16, 78, colour::main_rule);
    con::textcolor(colour::main_key);
    at(24, 11, "ENTER");
    at(45, 11, "ESC");
    con::textcolor(colour::main_text);
    at(31, 11, "Continue");
    at(50, 11, "Return");
    con::textcolor(colour::main_heading);
    at(25, 17, "This Software Is Designed By :");
    at(26, 18, "      M A R V E S S A");
    at(9, 20, "Profiles of people who want to be found, published every year.");
}

void name_files(const char* year) {
    // strcpy starts each name afresh, so a repeated call does not append to the old one; 98 gives
    // mas98.rec and sub98.rec.
    std::strcpy(studfile, "mas");
    std::strcat(studfile, year);
    std::strcat(studfile, ".rec");
    std::strcpy(clsfile, "sub");
    std::strcat(clsfile, year);
    std::strcat(clsfile, ".rec");
}

void start(int a, char** infile) {
    con::clrscr();
    con::_setcursortype(con::NOCURSOR);
    con::textmode(con::C80);
    con::textcolor(colour::title_text);
    title_screen();
    con::getch();
    con::textbackground(colour::screen_background);
    con::clrscr();
    // a counts the program's name, so 2 means one argument. It is tested first because infile[1]
    // may be null when no argument was given.
    if (a != 2 || std::strlen(infile[1]) != 2) {
        submenu1();
        end();
    }
    // Three bytes are the two characters and their terminating null, which the length test above
    // guarantees.
    std::memcpy(YEAR, infile[1], 3);
    name_files(YEAR);
    if (!filetest()) end_failed(person_file_failure());
    main_screen();
    main_menu();
}

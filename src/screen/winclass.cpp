/*
 * Draws pop-up windows straight onto the one console screen, and helpers that write in whichever
 * window is current. open saves the screen and text state inside the object and close puts them
 * back, so nested windows must close in reverse order of opening.
 */
#include "screen/winclass.hpp"

#include <cstring>

#include "screen/colour.hpp"

WinClass::WinClass(int x1, int y1, int w, int h, int c, int bc, const char* title1)
    : x(x1), y(y1), width(w), height(h), color(c), bcolor(bc) {
    std::strncpy(title, title1, sizeof title - 1);
    title[sizeof title - 1] = '\0';
}

void WinClass::open() {
    // The full screen of 80 x 25 cells, two bytes each, fills the 4000 bytes of buffer exactly.
    con::gettext(1, 1, 80, 25, buffer);
    con::gettextinfo(&ti);
    con::textattr(color);
    con::window(x, y, x + width - 1, y + height - 1);
    con::clrscr();
    // One row taller than the frame: the bottom-right corner then moves the
    // cursor below the frame instead of scrolling it.
    con::window(x, y, x + width - 1, y + height);
    con::textcolor(bcolor);
    con::gotoxy(1, 1);
    con::putch(201);
    for (int i = 0; i < width - 2; ++i) con::putch(205);
    con::putch(187);
    con::gotoxy(1, height);
    con::putch(200);
    for (int i = 0; i < width - 2; ++i) con::putch(205);
    con::putch(188);
    for (int r = 2; r <= height - 1; ++r) {
        con::gotoxy(1, r);
        con::putch(186);
        con::gotoxy(width, r);
        con::putch(186);
    }
    con::textattr(color);
    const int len = static_cast<int>(std::strlen(title));
    // Centres the title over the top edge: width 32 and a title of 20 characters give column 7, so
    // it covers columns 7 to 26.
    con::gotoxy((width - len) / 2 + 1, 1);
    con::cputs(title);
    con::window(x + 1, y + 1, x + width - 2, y + height - 2);
}

void WinClass::close() {
    con::puttext(1, 1, 80, 25, buffer);
    con::textattr(ti.attribute);
    // The window comes before the cursor, since the saved curx and cury count from that window's
    // corner.
    con::window(ti.winleft, ti.wintop, ti.winright, ti.winbottom);
    con::gotoxy(ti.curx, ti.cury);
}

void line(signed char x, signed char y, signed char width, signed char color) {
    con::textcolor(color);
    con::gotoxy(x, y);
    for (int i = 0; i < width; ++i) con::putch(196);
}

void print(signed char x, signed char y, const char* item, signed char space) {
    con::gotoxy(x, y);
    con::cputs(item);
    con::textattr(colour::field);
    for (int i = 0; i < space; ++i) con::putch(' ');
    // Whatever attribute the caller had set, it is entry_window after this call.
    con::textattr(colour::entry_window);
}

void error(const char* meg) {
    WinClass errwin(21, 11, 40, 3, colour::error_window, colour::error_frame, "!ERROR!");
    errwin.open();
    con::cputs(meg);
    con::putch(7);
    con::getch();
    errwin.close();
}

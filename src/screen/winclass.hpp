// Framed pop-up windows that save and restore the screen, and the drawing
// helpers used inside them.
#pragma once

#include "screen/console/conio.hpp"

// A window is set up once and may be opened and closed again and again.
class WinClass {
public:
    // x1, y1: the frame's top-left corner on the screen; w, h: the frame's
    // width and height, frame included; c: the attribute of the inside and of
    // the title (a colour:: window); bc: the frame's DOS colour 0-15, on the
    // inside's background; title1: centred in the top edge, "" for none.
    WinClass(int x1, int y1, int w, int h, int c, int bc, const char* title1);
    // Saves the screen and the text-window state, draws the cleared window
    // with its frame and title, and makes the inside the current window.
    void open();
    // Puts back the screen, window, attribute and cursor that open saved.
    void close();

private:
    con::text_info ti{};
    char buffer[4000];
    char title[78];
    int x, y, width, height, color, bcolor;
};

// A rule of `width` characters 196 at (x, y) of the current window.
void line(signed char x, signed char y, signed char width, signed char color);
// A label at (x, y) followed by a blank field of `space` cells.
void print(signed char x, signed char y, const char* item, signed char space);
// The error box: shows meg, rings the bell, waits for one key code.
void error(const char* meg);

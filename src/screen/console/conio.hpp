// The console as the system's code uses it: the classic text-console calls,
// working on the attached cell model and backend.
#pragma once

#include <cstddef>

#include "screen/console/backend.hpp"
#include "screen/console/keys.hpp"
#include "screen/console/screen.hpp"

namespace con {

// Makes screen and backend the console that the calls below work on.
void attach(Screen& screen, Backend& backend);
Screen& screen();

// A change of the screen's rows is told to the backend, which may ask the
// display for them.
void textmode(int mode);
void window(int left, int top, int right, int bottom);
void gotoxy(int x, int y);
void putch(int c);
void cputs(const char* s);
// Writes at most n bytes of s, stopping at a NUL: text from a file never runs
// past the bytes read.
void cputs(const char* s, std::size_t n);
void textcolor(int c);
void textbackground(int c);
void textattr(int a);
void clrscr();
int gettext(int left, int top, int right, int bottom, void* dest);
int puttext(int left, int top, int right, int bottom, const void* src);
int movetext(int left, int top, int right, int bottom, int destleft, int desttop);
void gettextinfo(text_info* info);
void _setcursortype(int shape);
int wherex();
int wherey();
// Output past the last cell scrolls the window (the default) or stays put.
void set_scroll(bool on);

// One key code, blocking; the display is brought up to date first. Mouse
// input is asked for by none of these waits, and is never a key.
int getch();
// As getch, in a wait that takes the mouse too (a menu, the pick list): a
// key code, or a mouse event (key::mouse).
int getch_mouse();
// One key code, read once every row of the screen has been on the display.
// A display with fewer rows than the screen shows it in parts, one key each;
// there every key is taken whole, an extended key with both its codes. Where
// the display holds the screen, this is getch. A wheel notch down counts as
// a key (Space), a notch up and a click as nothing.
int getch_seen();
// Whether a key code types itself into a field: printable ASCII, and the
// code page 437 letters 128-254 where the keyboard types them.
bool typed_character(int code);
// Shows what the cells hold now, before work that may take a while.
void present();
// Upper-cases a-z only: the system's one case fold (text/case_fold.hpp).
int upcase(int c);
// Ends the session with the backend: the last screen stays shown.
void finish();

}  // namespace con

// The main menu loop and the quit dialog.
#pragma once

#include "screen/winclass.hpp"

// Runs the main menu for the rest of the program: the entries 1-3 start the
// card, the listing and the listing-order screen, 4 and Escape the quit dialog.
[[noreturn]] void main_menu();
// Opens the main menu's window over the main screen and writes its entries;
// the window is never closed.
WinClass open_main_menu();
// The quit dialog: Yes ends the program, No or Escape returns to the menu.
void quit_ask();

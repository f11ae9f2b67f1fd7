// The main menu loop and the quit dialog.
#pragma once

#include "screen/winclass.hpp"

[[noreturn]] void main_menu();
// Opens the main menu's window over the main screen and writes its entries;
// the window is never closed.
WinClass open_main_menu();
void quit_ask();

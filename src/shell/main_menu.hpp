// The main menu loop and the quit dialog.
#pragma once

[[noreturn]] void main_menu();
void quit_ask();

#include "shell/main_menu.hpp"

#include "screen/console/conio.hpp"
#include "shell/closing.hpp"

// Stand-in until the menu lands: a key ends the program.
void main_menu() {
    con::getch();
    end();
}

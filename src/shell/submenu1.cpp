#include "shell/submenu1.hpp"

#include "screen/console/conio.hpp"
#include "screen/winclass.hpp"

// Stand-in until the listing-order screen lands.
void submenu1() {
    con::textbackground(0);
    WinClass win(2, 2, 78, 22, 11, 9, "<< REGISTRATION >>");
    win.open();
    con::getch();
    win.close();
}

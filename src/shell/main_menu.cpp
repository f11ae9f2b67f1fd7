#include "shell/main_menu.hpp"

#include "data_screens/records.hpp"
#include "features/card.hpp"
#include "features/listing.hpp"
#include "screen/colour.hpp"
#include "screen/console/conio.hpp"
#include "screen/menu.hpp"
#include "screen/winclass.hpp"
#include "shell/closing.hpp"
#include "shell/submenu1.hpp"

WinClass open_main_menu() {
    WinClass menuwin(25, 6, 32, 6, colour::menu_window, colour::frame, "<< Easy Marvessa  >>");
    menuwin.open();
    con::cputs("1. Search person record\r\n");
    con::cputs("2. Search directory record\r\n");
    con::cputs("3. Registration\r\n");
    con::cputs("4. Quit");
    return menuwin;
}

void main_menu() {
    // The window and its menu stay for the rest of the run: every feature
    // gives the screen back, so the bar is still where the reader left it.
    open_main_menu();
    menu mainmenu(4, "1234");
    for (;;) {
        switch (mainmenu.select()) {
            case '1':
                payment('V');
                close_pair();
                break;
            case '2':
                clsrep();
                close_pair();
                break;
            case '3':
                submenu1();
                break;
            default:
                quit_ask();
                break;
        }
    }
}

void quit_ask() {
    WinClass quitwin(36, 12, 10, 4, colour::dialog_window, colour::frame, "QUIT");
    quitwin.open();
    con::cputs("Yes\r\nNo");
    menu yesno(2, "YN");
    if (yesno.select() == 'Y') end();
    quitwin.close();
}

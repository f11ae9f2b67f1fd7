/*
 * Draws a selection bar by inverting screen cells and runs a menu's key loop over it. Inverting
 * twice restores a row, so each bar move in select flips the old row, changes curitem and flips
 * the new one. flag records that the bar is already drawn, so that a later select does not invert
 * it away. A mouse press on an item becomes its hot key and then takes the keyboard's path.
 */
#include "screen/menu.hpp"

#include <cstring>

#include "screen/console/conio.hpp"

void flip(unsigned char y_ref) {
    con::text_info ti;
    con::gettextinfo(&ti);
    const int row = ti.wintop + y_ref;
    unsigned char cells[160];
    con::gettext(ti.winleft, row, ti.winright, row, cells);
    // Each cell is a character byte and then an attribute byte, so only odd offsets change; on 80
    // columns i ends at 159, the last byte of cells. 127 leaves the attribute's top bit as it was.
    for (int i = 1; i < 2 * (ti.winright - ti.winleft + 1); i += 2) cells[i] ^= 127;
    con::puttext(ti.winleft, row, ti.winright, row, cells);
}

menu::menu(int t_item1, const char* item1) : t_item(t_item1) {
    std::strncpy(item, item1, sizeof item - 1);
    item[sizeof item - 1] = '\0';
}

// The item under a click on screen cell (col, row), or -1: items stand one
// a row from the current window's top row, across its width.
int menu::item_at(int col, int row) const {
    con::text_info ti;
    con::gettextinfo(&ti);
    const int i = row - ti.wintop;
    if (col < ti.winleft || col > ti.winright || i < 0 || i >= t_item) return -1;
    return i;
}

unsigned char menu::select() {
    int key = 1;  // no choice yet
    if (flag == 0) flip(curitem);
    flag = 1;
    while (key == 1) {
        int tkey = con::getch_mouse();
        if (key::mouse::is(tkey)) {
            // A click on an item chooses it as its hot key does.
            const int i = key::mouse::kind(tkey) == key::mouse::kPress
                              ? item_at(key::mouse::col(tkey), key::mouse::row(tkey))
                              : -1;
            if (i >= 0)
                tkey = static_cast<unsigned char>(item[i]);
            else
                continue;
        }
        // A zero announces an extended key, whose scan code is the next value; it is read even
        // when the bar cannot move.
        if (tkey == 0) {
            int scan = con::getch();
            if (scan == key::scan::Up && curitem > 0) {
                flip(curitem);
                --curitem;
                flip(curitem);
            } else if (scan == key::scan::Down && curitem < t_item - 1) {
                flip(curitem);
                ++curitem;
                flip(curitem);
            }
        } else if (tkey == key::Enter) {
            key = static_cast<unsigned char>(item[static_cast<int>(curitem)]);
        } else if (tkey == key::Escape) {
            key = 0;
        } else {
            const int up = con::upcase(tkey);
            for (int i = 0; i < t_item; ++i) {
                if (static_cast<unsigned char>(item[i]) == up) {
                    key = up;
                    flip(curitem);
                    curitem = static_cast<char>(i);
                    flip(curitem);
                }
            }
        }
    }
    return static_cast<unsigned char>(key);
}

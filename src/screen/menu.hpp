// The highlight bar and the hot-key menu.
#pragma once

// Inverts the colours of row y_ref (0-based) of the current window.
void flip(unsigned char y_ref);

class menu {
public:
    menu(int t_item1, const char* item1);
    // The chosen item's hot key, or 0 for Escape.
    unsigned char select();

private:
    char curitem = 0;
    char flag = 0;
    int t_item;
    char item[9];
};

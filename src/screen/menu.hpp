// The highlight bar and the hot-key menu.
#pragma once

// Inverts the colours of row y_ref (0-based) of the current window.
void flip(unsigned char y_ref);

// A menu over rows already written in the current window, one item a row
// from its first row. The bar stays where it was left between selects.
class menu {
public:
    // t_item1: the number of items; item1: their hot keys in row order, one
    // character each as upcase gives it (at most 8); select returns the hot key
    // of the item chosen by Enter too.
    menu(int t_item1, const char* item1);
    // The chosen item's hot key, or 0 for Escape.
    unsigned char select();

private:
    int item_at(int col, int row) const;

    char curitem = 0;
    char flag = 0;
    int t_item;
    char item[9];
};

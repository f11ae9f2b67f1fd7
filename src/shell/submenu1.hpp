// The listing-order screen: two pages of fixed text.
#pragma once

// Main-menu entry 3, titled "Registration": how a reader gets a profile into
// the next issue, an announcement page and an order-form page, each left with
// any key. Also shown, before the closing screen, when the program starts
// without a valid year code.
void submenu1();

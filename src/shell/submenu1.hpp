// The listing-order screen: two pages of fixed text.
#pragma once

void submenu1();

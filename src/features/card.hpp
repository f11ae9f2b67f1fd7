// The personal data card: main-menu entry 1.
#pragma once

void payment(char purpose);
void payform();
char printpay(char purpose);

/*
 * Puts up two pages of fixed text in one framed window and holds each until a key is read. Both
 * pages write through the same colour and rule helpers and share the console's cursor, so a block
 * starts where the one before it ended, and the order of the calls is the layout. The rules alone
 * go to fixed rows, which must agree with the number of text rows above them. The address rows are
 * common to both pages.
 */
#include "shell/submenu1.hpp"

#include <initializer_list>

#include "screen/colour.hpp"
#include "screen/console/conio.hpp"
#include "screen/winclass.hpp"

namespace {

// The maker's postal address, indented by 28 columns on both pages.
constexpr const char* kStreet = "                            12 Lantern Row, Suite 4\r\n";
constexpr const char* kTown = "                            Port Elwen 30417\r\n";
// Has no line end, unlike the two rows above: the order form stops here, while the announcement
// adds its own to go on to the web address.
constexpr const char* kIsles = "                            Quorvalent Isles";

// Writes the rows as running text in colour `color` on black.
void say(int color, std::initializer_list<const char*> rows) {
    con::textcolor(color);
    con::textbackground(colour::screen_background);
    // Nothing is added between rows, so a string without \r\n leaves the cursor at its end for
    // whatever is written next.
    for (const char* r : rows) con::cputs(r);
}

// A rule across the whole inner window; the cursor goes on at the next row.
void rule(int row) {
    line(1, static_cast<signed char>(row), 76, colour::registration_rule);
}

void announcement() {
    con::cputs("\r\n");
    say(colour::registration_text,
        {"          E A S Y  Q U O R V A L E N T  L I B R A R Y  S Y S T E M      \r\n",
         "                                                                           \r\n"});
    say(colour::registration_highlight,
        {"       Profiles of people who want to be found, published every year       \r\n",
         "               Look someone up, or be the one others look up               "});
    // The empty first row and the four title rows fill rows 1 to 5; the last has no line end
    // because the rule goes to its own row.
    rule(6);
    say(colour::registration_text,
        {" For a listing fee of only 25 Quorvalent crowns your own profile goes into\r\n",
         " the next yearly issue of the directory, and every copy of the program\r\n",
         " carries it to readers world-wide.\r\n", " \r\n",
         " The program is free. The latest copy, with the newest directory files, can\r\n",
         " always be downloaded from www.marvessa.example.\r\n", " \r\n",
         " If you like it, please pass copies on to your friends: the more readers,\r\n",
         " the more people your profile will reach.\r\n"});
    // The nine rows of text run from row 7 to row 15, so a row added or removed there means moving
    // this rule.
    rule(16);
    // The last address row moves past the window's bottom: the page scrolls
    // up one row and the web address takes the freed row.
    say(colour::registration_text,
        {"                            Marvessa  \r\n", kStreet, kTown, kIsles, "\r\n"});
    say(colour::registration_highlight, {"                            www.marvessa.example"});
}

void order_form() {
    // The first page has scrolled and left the cursor near the bottom; clearing also brings it
    // back to the top, from where the form's rows are counted.
    con::clrscr();
    say(colour::registration_text,
        {"     \r\n",
         " Please list my personal ad in the program. I enclose the listing fee of 25\r\n",
         " Quorvalent crowns, paid by money order to Marvessa.\r\n", "  \r\n"});
    say(colour::registration_form,
        {"         NAME :                        AGE :                SEX :        \r\n",
         "         RACE :        \r\n",
         "        D.O.B :                     HEIGHT :    CM       WEIGHT :    KG \r\n",
         "      COUNTRY : \r\n", "    CITY/TOWN :                 OCCUPATION : \r\n",
         "      ADDRESS :\r\n", "       E-MAIL :                    ICQ NO# :\r\n",
         "       README : (Not more than 50 words) \r\n"});
    say(colour::registration_highlight,
        {"     \r\n",
         " Remarks: readers in the Quorvalent Isles pay in crowns, all others in US$."});
    // The remark ends in row 14, so row 15 stays blank above this rule.
    rule(16);
    say(colour::registration_text,
        {"                Submit to : Marvessa  \r\n", kStreet, kTown, kIsles});
}

}  // namespace

void submenu1() {
    con::textbackground(colour::screen_background);
    WinClass win(2, 2, 78, 22, colour::registration_window, colour::registration_frame,
                 "<< REGISTRATION >>");
    win.open();
    announcement();
    con::getch();
    order_form();
    con::getch();
    win.close();
}

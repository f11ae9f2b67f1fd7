/*
 * Asks for a person in windows and gives back a record number. getstud passes the menu choice to
 * srchName or srchRef; a search that ends without a hit leads back to the menu, and a hit is
 * loaded into stud by read_stud. The searches use studptr and totalstud, so both must be set up
 * before getstud is called.
 */
#include "features/lookup.hpp"

#include <cstddef>

#include "common.hpp"
#include "data/core.hpp"
#include "data/messages.hpp"
#include "data_screens/view.hpp"
#include "screen/colour.hpp"
#include "screen/keyin.hpp"
#include "screen/menu.hpp"
#include "screen/winclass.hpp"

namespace {

// Kept apart from -1, which is no match from findname and Escape from getstud.
constexpr int kCancelled = -2;

void write_at(int x, int y, const char* text) {
    con::gotoxy(x, y);
    con::cputs(text);
}

// Edits the name until it is accepted or cancelled; Page Down brings the name
// browser and edits the picked name again.
char edit_name(char* name) {
    // Any value above 1 gets the loop started; only codes 0 and 1 end it.
    char rtrn = 2;
    while (rtrn > 1) {
        rtrn = keyin(13, 1, 29, name);
        if (rtrn == 5) viewname(name);
    }
    return rtrn;
}

}  // namespace

int getstud() {
    WinClass srchBy(57, 6, 20, 4, colour::dialog_window, colour::frame, "Search record");
    srchBy.open();
    con::cputs("Name\r\nQuorvalent ID no.");
    menu srchBy1(2, "NR");
    int result;
    for (;;) {
        const unsigned char choice = srchBy1.select();
        if (choice == 0) {
            result = -1;
            break;
        }
        result = choice == 'N' ? srchName() : srchRef();
        // An unknown identifier comes back as totalstud, which the second test turns away, so
        // read_stud gets only a found record's number.
        if (result != kCancelled && result < totalstud) {
            read_stud(result);
            break;
        }
    }
    srchBy.close();
    return result;
}

int srchName() {
    WinClass nameEtr(19, 13, 44, 3, colour::entry_window, colour::frame, " Press Page Down key ");
    char name[core::kNameLookupBytes] = {};
    nameEtr.open();
    write_at(2, 1, "Enter Name:");
    con::textattr(colour::field);
    con::gotoxy(13, 1);
    for (int i = 0; i < 29; ++i) con::putch(' ');
    int result;
    for (;;) {
        // An empty field counts as a cancel and is never searched for; after a miss the name stays
        // in the field for correction.
        if (edit_name(name) == 1 || name[0] == '\0') {
            result = kCancelled;
            break;
        }
        result = findname(name);
        if (result >= 0) break;
        error(message::kNoSuchPerson);
    }
    nameEtr.close();
    return result;
}

int findname(const char* name) {
    return core::find_name({studptr, totalstud}, name);
}

void read_stud(int r) {
    core::read_person({studptr, totalstud}, r, stud);
}

int srchRef() {
    // The five bytes after the year code are zero, leaving room for six characters and the NUL.
    char refno1[7] = {YEAR[0], YEAR[1]};
    WinClass srchR(24, 13, 34, 3, colour::entry_window, colour::frame, "");
    srchR.open();
    write_at(2, 1, "Enter Quorvalent ID no :");
    con::textattr(colour::field);
    int result = kCancelled;
    if (keyin(26, 1, 6, refno1) != 1) {
        result = core::find_identifier({studptr, totalstud}, refno1);
        if (result < 0) {
            result = totalstud;
            error(message::kNoSuchIdentifier);
        }
    }
    srchR.close();
    return result;
}

#include "features/listing.hpp"

#include <cstdint>
#include <vector>

#include "common.hpp"
#include "data/core.hpp"
#include "data/messages.hpp"
#include "data_screens/records.hpp"
#include "data_screens/view.hpp"
#include "screen/colour.hpp"
#include "screen/keyin.hpp"
#include "screen/winclass.hpp"

namespace {

constexpr int kLastEntryRow = 47;  // an entry below it ends the page

// The directory field until Enter names a directory of the file (true) or
// Escape cancels (false). The directory file is open.
bool choose_directory(char* cls) {
    con::gotoxy(2, 1);
    con::cputs("Search Directory :");
    con::textattr(colour::field);
    con::gotoxy(20, 1);
    for (int i = 0; i < rec::kDirNameMax; ++i) con::putch(' ');
    for (;;) {
        char rtrn = 2;
        while (rtrn != 0 && rtrn != 1) {
            rtrn = keyin(20, 1, rec::kDirNameMax, cls);
            if (rtrn == 5) viewclass(cls);
        }
        if (rtrn == 1) return false;
        if (classcmp(cls) >= 0) return true;
        error(message::kNoSuchDirectory);
    }
}

// An entry row (curstud a record number) or a filler row (kFiller) with its
// separator row.
void numbered_row(int ver, std::int32_t c, int curstud) {
    col(ver);
    entryrow(ver, c, curstud);
    linecol(ver + 1);
}

// The 80 x 50 report of the entries, page by page. Each wait comes once the
// reader has seen every row of the page, on a shorter display too.
void report(const char* cls, const std::vector<int>& entries) {
    const auto sumall = static_cast<std::int32_t>(entries.size());
    con::textmode(con::C4350);
    // The separator row under row 49 fills the screen's last cell.
    con::set_scroll(false);
    con::_setcursortype(con::NOCURSOR);
    con::textattr(colour::report_rows);
    con::textbackground(colour::screen_background);
    newpgAtt(cls);
    std::int32_t c = 0;
    int ver = 5;
    for (; c < sumall; ++c, ver += 2) {
        numbered_row(ver, c, entries[static_cast<std::size_t>(c)]);
        if (ver > kLastEntryRow) {
            con::getch_seen();
            ver = 3;
            newpgAtt(cls);
        }
    }
    for (; ver <= kLastEntryRow; ver += 2, ++c) numbered_row(ver, c, kFiller);
    con::textcolor(colour::report_end);
    con::textbackground(colour::report_end_background);
    printout("End of list.                                     ENTER < SPACEBAR > TO CONTINUE", 1,
             ver + 1);
    con::getch_seen();
    con::set_scroll(true);
    con::textmode(con::C80);
    con::_setcursortype(con::NOCURSOR);
}

}  // namespace

void clsrep() {
    if (clsopen("r") == 1) return;
    char cls[41] = {};
    WinClass selcls(19, 13, 44, 3, colour::entry_window, colour::frame, " Press Page Down Key ");
    selcls.open();
    if (!choose_directory(cls)) {
        clsptr.close();
        selcls.close();
        return;
    }
    clsptr.close();
    if (studopen("r") == 1) {
        selcls.close();
        return;
    }
    con::present();
    const std::vector<int> entries = core::listing_entries({studptr, totalstud}, cls);
    if (entries.empty())
        error(message::kNoSuchDirectory);
    else
        report(cls, entries);
    studptr.close();
    selcls.close();
}

void entryrow(int ver, std::int32_t c, int curstud) {
    if (curstud != kFiller)
        for (const core::ShownField& f : core::kShown)
            printW(curstud, rec::kFields[f.field].offset, f.len, f.x, ver);
    printnum(static_cast<std::uint32_t>(c + 1), 3, 2, ver);
}

int srchWord(long offset, const char* word1, char wlen, int* refno) {
    return core::slice_matches({studptr, totalstud}, offset, word1, wlen, refno);
}

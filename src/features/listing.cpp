#include "features/listing.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common.hpp"
#include "data/records.hpp"
#include "data/sortname.hpp"
#include "data/stricmp.hpp"
#include "data/view.hpp"
#include "screen/keyin.hpp"
#include "screen/winclass.hpp"

namespace {

constexpr int kSliceLen = 22;
constexpr int kSlices = 7;
constexpr int kLastEntryRow = 47;  // an entry below it ends the page

// The directory field until Enter names a directory of the file (true) or
// Escape cancels (false). The directory file is open.
bool choose_directory(char* cls) {
    con::gotoxy(2, 1);
    con::cputs("Search Directory :");
    con::textattr(14);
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
        error("No Such Directory!");
    }
}

// An entry row (curstud a record number) or a filler row (kFiller) with its
// separator row.
void numbered_row(int ver, std::int32_t c, int curstud) {
    col(ver);
    entryrow(ver, c, curstud);
    linecol(ver + 1);
}

// The 80 x 50 report of the entries, page by page.
void report(const char* cls, const std::vector<int>& entries) {
    const auto sumall = static_cast<std::int32_t>(entries.size());
    con::textmode(con::C4350);
    // The separator row under row 49 fills the screen's last cell.
    con::set_scroll(false);
    con::_setcursortype(con::NOCURSOR);
    con::textattr(11);
    con::textbackground(0);
    newpgAtt(cls);
    std::int32_t c = 0;
    int ver = 5;
    for (; c < sumall; ++c, ver += 2) {
        numbered_row(ver, c, entries[static_cast<std::size_t>(c)]);
        if (ver > kLastEntryRow) {
            con::getch();
            ver = 3;
            newpgAtt(cls);
        }
    }
    for (; ver <= kLastEntryRow; ver += 2, ++c) numbered_row(ver, c, kFiller);
    con::textcolor(10);
    con::textbackground(1);
    printout("End of list.                                     ENTER < SPACEBAR > TO CONTINUE", 1,
             ver + 1);
    con::getch();
    con::set_scroll(true);
    con::textmode(con::C80);
    con::_setcursortype(con::NOCURSOR);
}

}  // namespace

void clsrep() {
    if (clsopen("r") == 1) return;
    char cls[41] = {};
    WinClass selcls(19, 13, 44, 3, 112, 6, " Press Page Down Key ");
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
    const std::vector<int> entries = listing_entries(cls);
    if (entries.empty())
        error("No Such Directory!");
    else
        report(cls, entries);
    studptr.close();
    selcls.close();
}

void entryrow(int ver, std::int32_t c, int curstud) {
    if (curstud != kFiller)
        for (const ShownField& f : kShown)
            printW(curstud, rec::kFields[f.field].offset, f.len, f.x, ver);
    printnum(static_cast<std::uint32_t>(c + 1), 3, 2, ver);
}

std::vector<int> listing_entries(const char* cls) {
    std::vector<int> refno(static_cast<std::size_t>(totalstud > 0 ? totalstud : 0));
    sortname clsstud;
    std::int32_t sumall = 0;
    for (int i = 0; i < kSlices; ++i) {
        const int sum = srchWord(static_cast<long>(kSliceLen) * i, cls, kSliceLen, refno.data());
        sumall += sum;
        for (int k = 0; k < sum; ++k) clsstud.add(refno[k]);
    }
    std::vector<int> entries(static_cast<std::size_t>(sumall));
    for (std::int32_t c = 0; c < sumall; ++c) entries[static_cast<std::size_t>(c)] = clsstud.get(c);
    return entries;
}

int srchWord(long offset, const char* word1, char wlen, int* refno) {
    char word2[41];
    // A slice equals word1 when its first strlen(word1) + 1 bytes do, so no
    // more of it is read; most slices differ in their first letter already.
    const auto room = static_cast<std::size_t>(std::clamp<int>(wlen, 0, sizeof word2 - 1));
    const std::size_t n = std::min(room, std::strlen(word1) + 1);
    const char upper = static_cast<char>(con::upcase(static_cast<unsigned char>(word1[0])));
    const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper - 'A' + 'a') : upper;
    int total = 0;
    for (int c = 0; c < totalstud; ++c) {
        studptr.seek(rec::person_offset(c) + offset);
        studptr.read(word2, n);
        word2[n] = '\0';
        if ((word2[0] == upper || word2[0] == lower) && stricmp(word1, SIZE_MAX, word2, n) == 0)
            refno[total++] = c;
    }
    return total;
}

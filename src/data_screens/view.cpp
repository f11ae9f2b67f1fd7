#include "data_screens/view.hpp"

#include <vector>

#include "common.hpp"
#include "data/sortname.hpp"
#include "data_screens/records.hpp"
#include "screen/colour.hpp"
#include "screen/console/conio.hpp"
#include "screen/menu.hpp"
#include "screen/winclass.hpp"

namespace {

constexpr int kRows = 18;  // list rows
constexpr int kStep = 17;  // a page move keeps one row of the old page in view

// Where the column lies in a record and how wide it is.
struct Mode {
    long off;
    long jump;
    int len;
};

Mode mode_of(char pur) {
    if (pur == 'C') return {rec::dir_offset(0), rec::kDirRecordSize, 21};
    return {rec::person_offset(0) + rec::kFields[rec::NAME].offset, rec::kRecordSize, 29};
}

class Browser {
public:
    Browser(char* word, const int* order, int total, char pur, RecordFile& stream)
        : m(mode_of(pur)),
          word(word),
          order(order),
          total(total),
          stream(stream),
          view(2, 2, m.len + 4, 20, colour::browser_window, colour::frame, title) {}

    void run();

private:
    void paint(int row, int k);
    void draw_bar();
    void remove_bar() { flip(static_cast<unsigned char>(curver - 1)); }
    void paint_page();
    bool act(int scan);
    bool mouse(int k);
    void up();
    void down();
    void page_up();
    void page_down();

    const Mode m;
    char* const word;
    const int* const order;
    const int total;
    RecordFile& stream;
    const char title[20] = "";
    WinClass view;
    int nstart = 0;
    int curver = 1;
};

void Browser::run() {
    view.open();
    con::window(3, 3, m.len + 4, 21);
    con::textattr(colour::browser_list);
    paint_page();
    draw_bar();
    // Only the four movement keys, the wheel and clicks beside the entries
    // keep the browser open.
    for (;;) {
        const int k = con::getch_mouse();
        if (key::mouse::is(k) ? !mouse(k) : k != 0 || !act(con::getch())) break;
    }
    view.close();
}

// A wheel notch moves the bar one row; a click on a row with an entry puts
// the bar there and takes it, as Enter does. False when the browser ends.
bool Browser::mouse(int k) {
    using namespace key::mouse;
    if (kind(k) == kWheelDown) return act(key::scan::Down);
    if (kind(k) == kWheelUp) return act(key::scan::Up);
    // List rows 1-18 are screen rows 3-20, across columns 3 to len + 4.
    const int row = key::mouse::row(k) - 2;
    const int c = col(k);
    if (row < 1 || row > kRows || nstart + row > total || c < 3 || c > m.len + 4) return true;
    remove_bar();
    curver = row;
    draw_bar();
    return false;
}

// Reads entry k into word and shows it on list row `row`; the text shown
// stops at the bytes read.
void Browser::paint(int row, int k) {
    con::gotoxy(1, row);
    for (int i = 0; i < m.len + 2; ++i) con::putch(' ');
    const int curword = order[k];
    stream.seek(m.off + m.jump * curword);
    stream.read(word, static_cast<std::size_t>(m.len + 1));
    con::gotoxy(1, row);
    con::cputs(word, static_cast<std::size_t>(m.len + 1));
}

void Browser::draw_bar() {
    paint(curver, nstart + curver - 1);
    con::gotoxy(1, curver);
    flip(static_cast<unsigned char>(curver - 1));
}

void Browser::paint_page() {
    for (int ver = 1; ver <= kRows && nstart + ver - 1 < total; ++ver) paint(ver, nstart + ver - 1);
}

// False for a scan code that ends the browser.
bool Browser::act(int scan) {
    switch (scan) {
        case key::scan::Up:
            up();
            return true;
        case key::scan::Down:
            down();
            return true;
        case key::scan::PageUp:
            page_up();
            return true;
        case key::scan::PageDown:
            page_down();
            return true;
        default:
            return false;
    }
}

void Browser::up() {
    if (curver > 1) {
        remove_bar();
        --curver;
    } else if (nstart > 0) {
        --nstart;
        con::movetext(3, 3, m.len + 4, 19, 3, 4);
        flip(1);
    } else {
        return;
    }
    draw_bar();
}

void Browser::down() {
    if (nstart + curver >= total) return;
    if (curver < kRows) {
        remove_bar();
        ++curver;
    } else {
        ++nstart;
        con::movetext(3, 4, m.len + 4, 20, 3, 3);
        flip(kRows - 2);
    }
    draw_bar();
}

void Browser::page_up() {
    if (nstart == 0) {
        remove_bar();
        curver = 1;
        draw_bar();
        return;
    }
    nstart = nstart >= kStep ? nstart - kStep : 0;
    curver = 1;
    paint_page();
    draw_bar();
}

void Browser::page_down() {
    if (total <= kRows || nstart == total - kRows) {
        remove_bar();
        curver = total <= kRows ? total : kRows;
        draw_bar();
        return;
    }
    nstart = nstart + 2 * kStep < total ? nstart + kStep : total - kRows;
    curver = kRows;
    paint_page();
    draw_bar();
}

}  // namespace

void view(char* word, int* order, int total, char pur, RecordFile& stream) {
    if (total < 1) return;  // no entry to put the bar on
    Browser(word, order, total, pur, stream).run();
}

void viewname(char* name) {
    if (totalstud < 1) return;
    // The index may take a while: the screen shows the caller's window meanwhile.
    con::present();
    sortname index;
    for (int r = 0; r < totalstud; ++r) index.add(r);
    view(name, index.getarray(), totalstud, 'N', studptr);
}

void viewclass(char* cls) {
    const int clsno = totalCls();
    if (clsno <= 0) return;
    con::present();
    std::vector<int> order(static_cast<std::size_t>(clsno));
    sortclass(order.data(), clsno);
    view(cls, order.data(), clsno, 'C', clsptr);
}

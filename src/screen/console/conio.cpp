/*
 * Forwards the console calls to one attached Screen and Backend, held in file-level pointers that
 * attach must set before any other call. Output changes the cells, and the display catches up when
 * a read, present or finish hands the Screen to the backend. Reads turn the backend's single value
 * into the two-step form of an extended key: the scan code is parked in g_pending_scan, and the
 * next read returns it before touching display or keyboard.
 */
#include "screen/console/conio.hpp"

#include <cstdlib>

#include "screen/console/parts.hpp"
#include "text/case_fold.hpp"

namespace con {
namespace {
Screen* g_screen = nullptr;
Backend* g_backend = nullptr;
int g_pending_scan = -1;  // second code of an extended key not yet read
}  // namespace

void attach(Screen& screen, Backend& backend) {
    g_screen = &screen;
    g_backend = &backend;
    // A scan code left over from an earlier console would otherwise answer the first read on this
    // one.
    g_pending_scan = -1;
}

Screen& screen() {
    return *g_screen;
}

void textmode(int mode) {
    const int before = g_screen->rows();
    g_screen->textmode(mode);
    // Compared after the call, since the Screen decides what a mode does to its rows; a switch
    // that keeps them sends nothing.
    if (g_screen->rows() != before) g_backend->screen_rows(g_screen->rows());
}
void window(int left, int top, int right, int bottom) {
    g_screen->window(left, top, right, bottom);
}
void gotoxy(int x, int y) {
    g_screen->gotoxy(x, y);
}

void putch(int c) {
    // The cell model has no sound, so its true result is passed on here.
    if (g_screen->putch(static_cast<unsigned char>(c))) g_backend->bell();
}

void cputs(const char* s) {
    while (*s) putch(static_cast<unsigned char>(*s++));
}

void cputs(const char* s, std::size_t n) {
    // The bound is tested before s[i] is read, so s needs no NUL when it holds n bytes.
    for (std::size_t i = 0; i < n && s[i]; ++i) putch(static_cast<unsigned char>(s[i]));
}

void textcolor(int c) {
    g_screen->textcolor(c);
}
void textbackground(int c) {
    g_screen->textbackground(c);
}
void textattr(int a) {
    g_screen->textattr(a);
}
void clrscr() {
    g_screen->clrscr();
}

int gettext(int left, int top, int right, int bottom, void* dest) {
    return g_screen->gettext(left, top, right, bottom, dest) ? 1 : 0;
}
int puttext(int left, int top, int right, int bottom, const void* src) {
    return g_screen->puttext(left, top, right, bottom, src) ? 1 : 0;
}
int movetext(int left, int top, int right, int bottom, int destleft, int desttop) {
    return g_screen->movetext(left, top, right, bottom, destleft, desttop) ? 1 : 0;
}
void gettextinfo(text_info* info) {
    g_screen->gettextinfo(info);
}
void _setcursortype(int shape) {
    g_screen->setcursortype(shape);
}

int wherex() {
    text_info ti;
    g_screen->gettextinfo(&ti);
    return ti.curx;
}

int wherey() {
    text_info ti;
    g_screen->gettextinfo(&ti);
    return ti.cury;
}

void set_scroll(bool on) {
    g_screen->set_scroll(on);
}

namespace {

// The first code of key k; an extended key's scan code waits for the next read.
int first_code(int k) {
    // Up arrives as 0x148: this read gives 0 and the next gives 0x48, which is 72.
    if (key::is_extended(k)) {
        g_pending_scan = k & 0xff;
        return 0;
    }
    return k & 0xff;
}

// A key from the backend, the display brought up to date first; mouse
// input is no key, and in a wait that takes it, a wheel notch down is Space.
int read_key(bool wheel_is_key = false) {
    for (;;) {
        g_backend->show(*g_screen);
        const int k = g_backend->read_key();
        if (!key::mouse::is(k)) return k;
        if (wheel_is_key && key::mouse::kind(k) == key::mouse::kWheelDown) return ' ';
    }
}

int pending_scan() {
    const int scan = g_pending_scan;
    g_pending_scan = -1;
    return scan;
}

// The backend shows the parts of the view while it lives.
class ShownInParts {
public:
    explicit ShownInParts(PartView& view) { g_backend->show_parts(&view); }
    ~ShownInParts() { g_backend->show_parts(nullptr); }
    ShownInParts(const ShownInParts&) = delete;
    ShownInParts& operator=(const ShownInParts&) = delete;
};

}  // namespace

int getch() {
    if (g_pending_scan >= 0) return pending_scan();
    g_backend->want_mouse(false);
    return first_code(read_key());
}

int getch_mouse() {
    if (g_pending_scan >= 0) return pending_scan();
    g_backend->want_mouse(true);
    g_backend->show(*g_screen);
    const int k = g_backend->read_key();
    // A mouse event passes whole, since first_code would cut it down to its column.
    return key::mouse::is(k) ? k : first_code(k);
}

int getch_seen() {
    if (g_pending_scan >= 0) return pending_scan();
    g_backend->want_mouse(true);
    PartView view(g_screen->rows());
    // Declared after view, so it is destroyed first and the backend lets go of the pointer while
    // view still exists.
    ShownInParts in_parts(view);
    int k = 0;
    // The key must be read before advance, which counts it against the part shown during the wait;
    // the key that ends the last part is the one returned.
    do k = read_key(true);
    while (view.advance());
    if (view.whole()) return first_code(k);
    // No scan code is left pending here, so a key that only turned the last part cannot spill into
    // the caller's next read.
    return key::is_extended(k) ? 0 : k & 0xff;
}

bool typed_character(int code) {
    // 127 and 255 lie outside both ranges and never type.
    if (code >= 32 && code <= 126) return true;
    return code >= 128 && code <= 254 && g_backend->types_cp437_letters();
}

void present() {
    g_backend->show(*g_screen);
}

int upcase(int c) {
    return fold::upper(c);
}

void finish() {
    g_backend->finish(*g_screen);
}

}  // namespace con

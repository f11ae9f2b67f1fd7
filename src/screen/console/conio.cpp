#include "screen/console/conio.hpp"

#include <cstdlib>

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
    g_pending_scan = -1;
}

Screen& screen() {
    return *g_screen;
}

void textmode(int mode) {
    g_screen->textmode(mode);
}
void window(int left, int top, int right, int bottom) {
    g_screen->window(left, top, right, bottom);
}
void gotoxy(int x, int y) {
    g_screen->gotoxy(x, y);
}

void putch(int c) {
    if (g_screen->putch(static_cast<unsigned char>(c))) g_backend->bell();
}

void cputs(const char* s) {
    while (*s) putch(static_cast<unsigned char>(*s++));
}

void cputs(const char* s, std::size_t n) {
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

int getch() {
    if (g_pending_scan >= 0) {
        int scan = g_pending_scan;
        g_pending_scan = -1;
        return scan;
    }
    g_backend->show(*g_screen);
    int k = g_backend->read_key();
    if (key::is_extended(k)) {
        g_pending_scan = k & 0xff;
        return 0;
    }
    return k & 0xff;
}

bool typed_character(int code) {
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

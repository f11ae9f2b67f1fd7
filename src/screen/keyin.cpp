#include "screen/keyin.hpp"

#include <algorithm>
#include <cstring>

#include "screen/console/conio.hpp"
#include "screen/console/keys.hpp"

char Insert = 2;

namespace {

// One field being edited: its place, its width and the editing position.
struct EditField {
    int x, y, width;
    char* buffer;
    int i;

    void put_cursor() const { con::gotoxy(x + i, y); }

    // Rewrites the text from the editing position on, erases the cell freed
    // at its end and puts the cursor back.
    void redraw_tail() const {
        con::cputs(buffer + i);
        con::putch(' ');
        put_cursor();
    }

    // Removes cell `from`, moving cells from + 1 to width one place left.
    void remove(int from) const {
        std::memmove(buffer + from, buffer + from + 1, static_cast<std::size_t>(width - from));
    }

    void backspace() {
        if (i == 0) return;
        remove(i - 1);
        con::putch(key::Backspace);
        --i;
        redraw_tail();
    }

    void del() const {
        remove(i);
        redraw_tail();
    }

    void home() {
        con::gotoxy(x, y);
        for (int k = 0; k < width; ++k) {
            con::putch(' ');
            buffer[k] = '\0';
        }
        con::gotoxy(x, y);
        i = 0;
    }

    void left() {
        if (i == 0) return;
        con::putch(key::Backspace);
        --i;
    }

    void right() {
        if (buffer[i] == '\0') return;
        con::putch(static_cast<unsigned char>(buffer[i]));
        ++i;
    }

    // In insert mode the tail moves right and a full field loses its last
    // character; in overwrite mode the character under the cursor is replaced.
    void type(char k) {
        if (Insert == 2) {
            for (int c = width - 1; c > i; --c) buffer[c] = buffer[c - 1];
            con::putch(' ');
            con::cputs(buffer + i + 1);
            put_cursor();
        } else if (buffer[i] == '\0') {
            buffer[i + 1] = '\0';
        }
        con::putch(static_cast<unsigned char>(k));
        buffer[i] = k;
        ++i;
    }

    // The exit code an extended key ends the editing with, or -1.
    int extended(int scan) {
        switch (scan) {
            case key::scan::Home:
                home();
                break;
            case key::scan::Up:
                return 2;
            case key::scan::PageUp:
                return 4;
            case key::scan::Left:
                left();
                break;
            case key::scan::Right:
                right();
                break;
            case key::scan::Down:
                return 3;
            case key::scan::PageDown:
                return 5;
            case key::scan::Insert:
                Insert = static_cast<char>(3 - Insert);
                con::_setcursortype(Insert);
                break;
            case key::scan::Delete:
                del();
                break;
            default:
                break;
        }
        return -1;
    }

    // Acts on one key code (reading the second code of an extended key) and
    // returns the exit code, or -1 while editing goes on.
    int handle(int code) {
        switch (code) {
            case 0:
                return extended(con::getch());
            case key::Enter:
            case key::Tab:
                return 0;
            case key::Escape:
                return 1;
            case key::Backspace:
                backspace();
                break;
            default:
                if (con::typed_character(code)) type(static_cast<char>(code));
                break;
        }
        return -1;
    }
};

void trim_trailing_blanks(char* buffer) {
    std::size_t len = std::strlen(buffer);
    while (len > 0 && buffer[len - 1] == ' ') buffer[--len] = '\0';
}

}  // namespace

int getcurx() {
    con::text_info ti;
    con::gettextinfo(&ti);
    return ti.curx;
}

char keyin(int x, int y, int width, char* buffer) {
    const int cells = width < 0 ? -width : width;
    con::_setcursortype(Insert);
    con::gotoxy(x, y);
    for (int k = 0; k < cells; ++k) con::putch(' ');
    con::gotoxy(x, y);
    // A text longer than the field is cut to it: nothing is read or written
    // past the field's cells and the byte after them.
    const int len = static_cast<int>(strnlen(buffer, static_cast<std::size_t>(cells)));
    con::cputs(buffer, static_cast<std::size_t>(len));
    // The cursor stands after the text; a control code in a text taken from
    // a file moves it elsewhere, so the position is kept within the text.
    EditField f{x, y, cells, buffer, width > 0 ? std::clamp(getcurx() - x, 0, len) : 0};
    std::memset(buffer + len, 0, static_cast<std::size_t>(cells - len) + 1);
    f.put_cursor();
    int rtrn = -1;
    while (rtrn == -1) {
        if (f.i == f.width) {
            con::putch(key::Backspace);
            --f.i;
        }
        rtrn = f.handle(con::getch());
    }
    trim_trailing_blanks(buffer);
    con::_setcursortype(con::NOCURSOR);
    return static_cast<char>(rtrn);
}

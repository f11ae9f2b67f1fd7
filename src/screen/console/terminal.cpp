#include "screen/console/terminal.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "screen/console/colour_map.hpp"
#include "screen/console/key_map.hpp"
#include "screen/console/keys.hpp"
#include "screen/console/line_drawing.hpp"
#include "screen/console/mouse_modes.hpp"
#include "screen/console/parts.hpp"
#include "screen/console/placement.hpp"
#include "screen/console/screen.hpp"
#include "screen/console/style_answer.hpp"
#include "screen/console/terminal_caps.hpp"
#include "screen/console/terminal_output.hpp"
#include "screen/console/terminal_signals.hpp"
#include "screen/console/window_request.hpp"
#include "text/cp437.hpp"

static_assert(con::curses_key::Down == KEY_DOWN && con::curses_key::Up == KEY_UP &&
              con::curses_key::Left == KEY_LEFT && con::curses_key::Right == KEY_RIGHT &&
              con::curses_key::Home == KEY_HOME && con::curses_key::End == KEY_END &&
              con::curses_key::Backspace == KEY_BACKSPACE && con::curses_key::F0 == KEY_F0 &&
              con::curses_key::Delete == KEY_DC && con::curses_key::Insert == KEY_IC &&
              con::curses_key::PageDown == KEY_NPAGE && con::curses_key::PageUp == KEY_PPAGE &&
              con::curses_key::Enter == KEY_ENTER && con::curses_key::A1 == KEY_A1 &&
              con::curses_key::A3 == KEY_A3 && con::curses_key::C1 == KEY_C1 &&
              con::curses_key::C3 == KEY_C3);

namespace con {
namespace {

// Cursor styles of the terminal's Ss capability: steady block and underline.
constexpr int kBlockStyle = 2;
constexpr int kUnderlineStyle = 4;

// The escape delay, in milliseconds, unless the user set ESCDELAY.
constexpr int kEscapeDelay = 25;

bool utf8_locale() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The status when the terminal is gone, as if the hang-up had ended us.
constexpr int kInputEndedStatus = 128 + SIGHUP;

// vid_attr writes to standard output's buffer, which reaches the terminal
// only at the exit, after the terminal is given back, leaving colours
// switched on for the shell: its bytes are gathered for the update instead.
std::string g_video_bytes;
int gather_video(int c) {
    g_video_bytes.push_back(static_cast<char>(c));
    return c;
}

}  // namespace

struct TerminalBackend::State {
    struct Geometry {
        int lines = -1, cols = -1, rows = -1;
        bool fit = false;
        bool operator==(const Geometry&) const = default;
    };

    SCREEN* term = nullptr;
    UpdateWriter out{STDOUT_FILENO};
    bool running = false;
    bool utf8 = false;
    KeyDecoder decoder{false};
    ColourDepth depth = ColourDepth::None;
    int pairs = 0;
    bool cursor_styles = false;  // the terminal has Ss
    int cursor_style = 0;        // the style last set, 0 for the terminal's own
    bool style_changed = false;  // we ever set a style: exits give the terminal's own back
    StyleAnswer style_answer;    // what the terminal says its own style is
    bool on_alternate = true;    // the program's screen is the terminal's alternate one
    bool bell_pending = false;   // rung since the last update, which sends it
    termios shell_modes{}, program_modes{};
    std::array<wchar_t, 256> glyphs{};
    const Screen* last = nullptr;
    PartView* parts = nullptr;  // while set, a screen taller than the terminal shows in parts
    WindowRequest window;       // the size asked for a taller screen, and back
    MouseModes mouse{false};    // mouse reports and the wheel's translation
    int mode_reports = 0;       // mode states the terminal reported so far
    std::string requests;       // sent with the next update
    Geometry drawn;
    // The cells the library holds, so that only changed ones are handed to it.
    std::array<Cell, kCols * kMaxRows> shown{};

    Extent size() const { return Extent{COLS, LINES}; }
    void init_colours(ColourChoice choice);
    void init_glyphs();
    void arm_give_back();
    void take_input(int code);
    void await_style_answer();
    void put(int row, int col, const Cell& cell);
    void notice(const std::string& line);
    Part part_of(const Screen& screen);
    void place_cursor(const Screen& screen, int first_row, int shown_cols, int shown_rows);
    void set_cursor_style(const Screen& screen);
    void draw_cells(const Screen& screen, bool styled = true);
    void draw(const Screen& screen);
    void redraw_all();
    void resume();
    void check_size();
};

// No palette entry is ever changed: the colours are chosen among the ones
// the terminal has.
void TerminalBackend::State::init_colours(ColourChoice choice) {
    if (choice == ColourChoice::None || !has_colors() || start_color() != OK) return;
    depth = colour_depth(COLORS, COLOR_PAIRS, choice);
    pairs = COLOR_PAIRS;
    for (const PairColours& p : colour_pairs(depth, pairs))
        init_pair(static_cast<short>(p.pair), static_cast<short>(p.fg), static_cast<short>(p.bg));
}

void TerminalBackend::State::init_glyphs() {
    utf8 = utf8_locale();
    for (int b = 0; b < 256; ++b) {
        const auto glyph = static_cast<wchar_t>(text::cp437_glyph(static_cast<unsigned char>(b)));
        // A glyph the locale cannot show in one column would shift the row.
        glyphs[b] = wcwidth(glyph) == 1 ? glyph : L'?';
    }
}

// What a signal or the process exit writes to give the terminal back.
void TerminalBackend::State::arm_give_back() {
    const terminal_caps::GiveBack back = terminal_caps::give_back(on_alternate, LINES);
    terminal_signals::set_give_back(back.head, style_answer.give_back(style_changed),
                                    back.tail + window.give_back(size()) + mouse.give_back());
}

// A code from the library goes through the answer scanner; the read after
// it waits only as long as the rest of an answer may take.
void TerminalBackend::State::take_input(int code) {
    const int before = style_answer.give_back(true);
    const AnswerScanner::ModeReport report = style_answer.mode_report();
    if (code == ERR)
        style_answer.pause();
    else
        style_answer.take(code);
    wtimeout(stdscr, style_answer.read_timeout(kEscapeDelay));
    const AnswerScanner::ModeReport now = style_answer.mode_report();
    if (now.mode != report.mode || now.state != report.state) {
        // What the answer changes goes out at once, not with the next update.
        out.begin();
        out.add(mouse.reported(now.mode, now.state));
        out.end(true);
        arm_give_back();
        return;
    }
    if (style_answer.give_back(true) != before) arm_give_back();
}

// The first exit that finds no answer yet waits for it, at most as long as
// a signal handler would.
void TerminalBackend::State::await_style_answer() {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(terminal_signals::kAnswerWaitMs);
    while (style_answer.give_back(style_changed) == kAwaitStyle) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) break;
        wtimeout(stdscr, static_cast<int>(left));
        const int got = wgetch(stdscr);
        if (got == ERR && errno != EINTR) break;
        // The keys typed now are dropped: the program is ending.
        if (got != ERR && got != KEY_RESIZE) style_answer.take(got);
    }
    if (style_answer.give_back(style_changed) == kAwaitStyle) style_answer.waited(0);
}

void TerminalBackend::State::put(int row, int col, const Cell& cell) {
    const Look look = look_of(cell.attr, depth, pairs);
    attr_t attrs = A_NORMAL;
    if (look.bold) attrs |= A_BOLD;
    if (look.blink) attrs |= A_BLINK;
    if (look.reverse) attrs |= A_REVERSE;
    wchar_t text[2] = {glyphs[cell.ch], L'\0'};
    if (!utf8) {
        const NarrowGlyph g = narrow_glyph(cell.ch);
        text[0] = static_cast<wchar_t>(static_cast<unsigned char>(g.ch));
        if (g.line_drawing) attrs |= A_ALTCHARSET;
    }
    cchar_t c;
    setcchar(&c, text, attrs, static_cast<short>(look.pair), nullptr);
    // The bottom-right cell reports an error although it is drawn.
    mvwadd_wch(stdscr, row, col, &c);
}

// A line of ours on the terminal's last row, in reverse video.
void TerminalBackend::State::notice(const std::string& line) {
    std::string text = line;
    text.resize(static_cast<std::size_t>(COLS), ' ');
    wattr_set(stdscr, A_REVERSE, 0, nullptr);
    mvwaddnstr(stdscr, LINES - 1, 0, text.c_str(), COLS);
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
}

// The rows of the screen shown: from the top, or while parts are set, the
// part placed on the terminal (the whole screen where it is tall enough).
Part TerminalBackend::State::part_of(const Screen& screen) {
    return parts ? parts->place(LINES) : Part{1, screen.rows(), ""};
}

void TerminalBackend::State::place_cursor(const Screen& screen, int first_row, int shown_cols,
                                          int shown_rows) {
    const int row = screen.cursor_row() - first_row;
    const int col = screen.cursor_col() - 1;
    const unsigned char shape = screen.cursor_shape();
    if (shape == NOCURSOR || row >= shown_rows || col >= shown_cols) {
        curs_set(0);  // fails on terminals that cannot hide it; nothing to do then
        return;
    }
    curs_set(shape == SOLIDCURSOR && !cursor_styles ? 2 : 1);
    wmove(stdscr, row, col);
}

// Block or underline, where the terminal can say so; after the refresh.
void TerminalBackend::State::set_cursor_style(const Screen& screen) {
    const int style = screen.cursor_shape() == SOLIDCURSOR ? kBlockStyle : kUnderlineStyle;
    if (!cursor_styles || screen.cursor_shape() == NOCURSOR || style == cursor_style) return;
    out.add(terminal_caps::sequence("Ss", style));
    cursor_style = style;
    if (!style_changed) {
        style_changed = true;
        arm_give_back();
    }
}

// Hands the library the cells that changed since it last drew, and has it
// bring the terminal up to date.
void TerminalBackend::State::draw_cells(const Screen& screen, bool styled) {
    last = &screen;
    const Geometry now{LINES, COLS, screen.rows(), fits(screen, COLS, LINES)};
    const bool all = !(now == drawn);
    if (all) {
        werase(stdscr);
        drawn = now;
    }
    const Part part = part_of(screen);
    const int shown_rows = part.note.empty()
                               ? std::min(screen.rows(), now.fit ? now.lines : now.lines - 1)
                               : part.last - part.first + 1;
    const int shown_cols = std::min(kCols, now.cols);
    for (int row = 0; row < shown_rows; ++row)
        for (int col = 0; col < shown_cols; ++col) {
            const Cell& cell = screen.cell(col + 1, row + part.first);
            Cell& held = shown[static_cast<std::size_t>(row * kCols + col)];
            if (!all && cell == held) continue;
            put(row, col, cell);
            held = cell;
        }
    // Parts cut short by a terminal too small for them show the notice too.
    const bool parts_cut = now.cols < kSmallestTerminal.cols || now.lines < kSmallestTerminal.rows;
    if (!part.note.empty() && shown_rows < now.lines)
        notice(parts_cut ? size_notice(COLS, LINES) : part.note);
    else if (part.note.empty() && !now.fit)
        notice(size_notice(COLS, LINES));
    place_cursor(screen, part.first, shown_cols, shown_rows);
    wrefresh(stdscr);
    if (styled) set_cursor_style(screen);
}

void TerminalBackend::State::draw(const Screen& screen) {
    out.begin();
    out.add(requests);
    requests.clear();
    draw_cells(screen);
    // Where the program can set the cursor's style, it asks for the
    // terminal's own, to give it back; the answers come among the keys.
    // The translation's state is asked of the terminals that can answer the
    // cursor-style request, which parse such requests; others might show it.
    if (cursor_styles && style_answer.ask()) out.add(kCursorStyleRequest + mouse.ask());
    if (bell_pending) out.add(terminal_caps::sequence("bel"));
    bell_pending = false;
    // Stopped while drawing: the terminal is the shell's until the resume.
    out.end(!terminal_signals::resume_pending());
    check_size();
}

// While the library writes to the memory file it cannot ask the terminal's
// size: a resize it took then has the wrong size, so it takes the size again
// from the terminal. A size from LINES or COLUMNS is the library's to keep.
void TerminalBackend::State::check_size() {
    winsize size{};
    if (std::getenv("LINES") || std::getenv("COLUMNS")) return;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return;
    if (size.ws_row == LINES && size.ws_col == COLS) return;
    resizeterm(size.ws_row, size.ws_col);
    window.resized(this->size());
    arm_give_back();
}

// After a resize the terminal's picture may be anything: paint every cell.
void TerminalBackend::State::redraw_all() {
    window.resized(size());
    arm_give_back();
    clearok(curscr, TRUE);
    drawn = Geometry{};
    if (last) draw(*last);
}

// The program was stopped and continued: the signal handler gave the
// terminal back to the shell as a normal exit does. Come back without the
// library's endwin and its return, which would erase the shell's last line
// and reset the terminal's palette: our tty modes, the program's screen
// (which keeps the shell's cursor for the next exit), the cursor keys, and
// the library's idea of the attributes and the cursor made true again.
void TerminalBackend::State::resume() {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &program_modes);
    out.begin();
    out.add(terminal_caps::sequence("smcup") + terminal_caps::sequence("smkx") +
            window.again(size()) + mouse.resume());
    vid_puts(A_BOLD, 0, nullptr, gather_video);
    vid_puts(A_NORMAL, 0, nullptr, gather_video);
    out.add(g_video_bytes);
    g_video_bytes.clear();
    curs_set(1);
    cursor_style = 0;
    on_alternate = true;
    if (terminal_signals::awaited_style() != kNoStyle)
        style_answer.waited(terminal_signals::awaited_style());
    arm_give_back();
    clearok(curscr, TRUE);
    drawn = Geometry{};
    if (last) draw_cells(*last);
    out.end(!terminal_signals::resume_pending());
    check_size();
}

TerminalBackend::TerminalBackend() : state_(std::make_unique<State>()) {}

TerminalBackend::~TerminalBackend() {
    if (!state_->running) return;
    endwin();
    terminal_signals::disarm();
    delscreen(state_->term);
}

std::unique_ptr<TerminalBackend> TerminalBackend::start(ColourChoice colours, bool mouse,
                                                        std::string& why) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        why = "standard input and output must be a terminal";
        return nullptr;
    }
    const char* type = std::getenv("TERM");
    if (!terminal_caps::usable_type(type, why)) return nullptr;
    std::setlocale(LC_CTYPE, "");
    // Ours first, so the library installs no handlers of its own.
    terminal_signals::install();

    std::unique_ptr<TerminalBackend> backend(new TerminalBackend());
    State& st = *backend->state_;
    tcgetattr(STDIN_FILENO, &st.shell_modes);
    // The library writes to a descriptor of the terminal's own, which each
    // update points at a memory file; standard output stays the terminal.
    FILE* library_out = fdopen(st.out.descriptor(), "w");
    st.term = library_out ? newterm(type, library_out, stdin) : nullptr;
    if (!st.term) {
        why = std::string("cannot start the terminal of type '") + type + "'";
        return nullptr;
    }
    set_term(st.term);
    st.running = true;
    if (!std::getenv("ESCDELAY")) set_escdelay(kEscapeDelay);
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    for (const KeySequence& k : common_key_sequences())
        if (key_defined(k.bytes) == 0) define_key(k.bytes, k.code);
    // Mouse reports are the answer scanner's, read whole, never the
    // library's: it would leave the rest of a report it does not expect as keys.
    const std::string mouse_prefix = terminal_caps::sequence("kmous");
    if (!mouse_prefix.empty()) define_key(mouse_prefix.c_str(), 0);
    st.mouse = MouseModes(mouse && !mouse_prefix.empty());
    st.cursor_styles = !terminal_caps::sequence("Ss", kBlockStyle).empty();
    st.init_colours(colours);
    st.init_glyphs();
    st.decoder = KeyDecoder(st.utf8);
    tcgetattr(STDIN_FILENO, &st.program_modes);
    StyleSequences styles;
    for (int style = 0; style < kCursorStyles; ++style)
        styles[static_cast<std::size_t>(style)] = terminal_caps::cursor_style(style);
    st.arm_give_back();
    terminal_signals::arm(styles, st.shell_modes);
    return backend;
}

void TerminalBackend::show(const Screen& screen) {
    if (terminal_signals::take_resumed()) state_->resume();
    state_->draw(screen);
}

int TerminalBackend::read_key() {
    State& st = *state_;
    // A read cut short by a signal leaves one more error queued in the
    // library; only a second error in a row means the terminal is gone.
    // Then the program ends here, whatever signals are blocked: raising a
    // hang-up that is blocked would leave this loop spinning.
    int errors = 0;
    for (;;) {
        if (terminal_signals::take_resumed()) st.resume();
        if (st.style_answer.has_key()) {
            const int code = st.style_answer.next_key();
            if (key::mouse::is(code)) return code;
            if (const int k = st.decoder.feed(code)) return k;
            continue;
        }
        const bool waiting_for_rest = st.style_answer.read_timeout(kEscapeDelay) >= 0;
        errno = 0;
        const int got = wgetch(stdscr);
        if (got == ERR && waiting_for_rest) {
            st.take_input(ERR);
            continue;
        }
        if (got == ERR) {
            errors = errno == EINTR ? 0 : errors + 1;
            if (errors >= 2) std::exit(kInputEndedStatus);
            continue;
        }
        errors = 0;
        if (got == KEY_RESIZE) {
            st.redraw_all();
            continue;
        }
        st.take_input(got);
    }
}

// A screen taller than the window asks for a window that holds it, and the
// screen's return asks for the old size. The size itself comes only from the
// kernel, as a resize.
void TerminalBackend::screen_rows(int rows) {
    State& st = *state_;
    st.requests += st.window.screen_rows(rows, st.size());
    st.arm_give_back();
}

void TerminalBackend::show_parts(PartView* parts) {
    state_->parts = parts;
}

// Sent with the update before the read.
void TerminalBackend::want_mouse(bool on) {
    State& st = *state_;
    const std::string change = st.mouse.want_reports(on);
    if (change.empty()) return;
    st.requests += change;
    st.arm_give_back();
}

bool TerminalBackend::types_cp437_letters() const {
    return state_->utf8;
}

// The bell goes out with the next update, which shows what it rings for,
// in the same write.
void TerminalBackend::bell() {
    state_->bell_pending = true;
}

void TerminalBackend::finish(const Screen& screen) {
    State& st = *state_;
    if (!st.running) return;
    if (terminal_signals::take_resumed()) st.resume();
    st.await_style_answer();
    // The closing screen stays after the program: draw it on the shell's own
    // screen, then give the terminal back without endwin, which would switch
    // screens once more and move the cursor to the last row. From the
    // cursor's row down the rows are cleared in the terminal's own colours,
    // for the shell to go on in them on a light background as on a dark one.
    // The cursor left to the shell has the terminal's own style.
    st.out.begin();
    st.out.add(terminal_caps::sequence("rmcup"));
    st.on_alternate = false;
    st.arm_give_back();
    clearok(curscr, TRUE);
    st.drawn = State::Geometry{};
    st.draw_cells(screen, false);
    const int row = std::min(screen.cursor_row(), LINES) - 1;
    const int col = std::min(screen.cursor_col(), COLS) - 1;
    st.out.add(st.window.give_back(st.size()) + st.mouse.give_back() +
               terminal_caps::shell_state() +
               terminal_caps::cursor_style(st.style_answer.give_back(st.style_changed)) +
               terminal_caps::sequence("cup", row, 0) + terminal_caps::sequence("ed") +
               terminal_caps::sequence("cup", row, col));
    st.out.end(true);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &st.shell_modes);
    terminal_signals::disarm();
    delscreen(st.term);
    st.running = false;
}

}  // namespace con

#include "svg.hpp"

#include <cstdio>

#include "text/cp437.hpp"
#include "text/utf8.hpp"

namespace {

constexpr const char* kPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};
constexpr int kCellW = 9;
constexpr int kCellH = 18;

// A glyph as UTF-8, the three characters XML gives a meaning as entities.
void append_glyph(std::string& out, char32_t cp) {
    switch (cp) {
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        case '&':
            out += "&amp;";
            return;
        default:
            break;
    }
    text::utf8::append(out, cp);
}

// The picture's head: `rows` rows of 80 columns on a black ground.
std::string head(int rows) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "font-family=\"DejaVu Sans Mono, Consolas, monospace\" font-size=\"15\">\n"
                  "<rect width=\"100%%\" height=\"100%%\" fill=\"#000000\"/>\n",
                  con::kCols * kCellW, rows * kCellH);
    return buf;
}

// A rectangle of cols cells from (col, row) of the picture.
void rect(std::string& out, int col, int row, int cols, const char* fill) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
                  (col - 1) * kCellW, (row - 1) * kCellH, cols * kCellW, kCellH, fill);
    out += buf;
}

// A run of cols cells of text from (col, row) of the picture; none if blank.
void text_run(std::string& out, int col, int row, int cols, const char* fill,
              const std::string& run) {
    if (run.find_first_not_of(' ') == std::string::npos) return;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "<text x=\"%d\" y=\"%d\" fill=\"%s\" textLength=\"%d\" "
                  "xml:space=\"preserve\">",
                  (col - 1) * kCellW, row * kCellH - 4, fill, cols * kCellW);
    out += buf + run + "</text>\n";
}

// Screen row r drawn as row `at` of the picture.
void screen_row(std::string& out, const con::Screen& screen, int r, int at) {
    // Runs of one background make one rectangle, runs of one colour one text.
    for (int c = 1; c <= con::kCols;) {
        const int bg = (screen.cell(c, r).attr >> 4) & 7;
        int end = c;
        while (end < con::kCols && ((screen.cell(end + 1, r).attr >> 4) & 7) == bg) ++end;
        if (bg) rect(out, c, at, end - c + 1, kPalette[bg]);
        c = end + 1;
    }
    for (int c = 1; c <= con::kCols;) {
        const int fg = screen.cell(c, r).attr & 15;
        int end = c;
        while (end < con::kCols && (screen.cell(end + 1, r).attr & 15) == fg) ++end;
        std::string run;
        for (int k = c; k <= end; ++k) append_glyph(run, text::cp437_glyph(screen.cell(k, r).ch));
        text_run(out, c, at, end - c + 1, kPalette[fg], run);
        c = end + 1;
    }
}

}  // namespace

std::string screen_svg(const con::Screen& screen) {
    std::string out = head(screen.rows());
    for (int r = 1; r <= screen.rows(); ++r) screen_row(out, screen, r, r);
    out += "</svg>\n";
    return out;
}

std::string part_svg(const con::Screen& screen, const con::Part& part) {
    const int rows = part.last - part.first + 1;
    std::string out = head(rows + 1);
    for (int r = part.first; r <= part.last; ++r) screen_row(out, screen, r, r - part.first + 1);
    std::string note;
    for (unsigned char c : part.note) append_glyph(note, c);
    rect(out, 1, rows + 1, con::kCols, kPalette[7]);
    text_run(out, 1, rows + 1, static_cast<int>(part.note.size()), kPalette[0], note);
    out += "</svg>\n";
    return out;
}

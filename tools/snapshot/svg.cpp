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

}  // namespace

std::string screen_svg(const con::Screen& screen) {
    char buf[256];
    std::string out;
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "font-family=\"DejaVu Sans Mono, Consolas, monospace\" font-size=\"15\">\n"
                  "<rect width=\"100%%\" height=\"100%%\" fill=\"#000000\"/>\n",
                  con::kCols * kCellW, screen.rows() * kCellH);
    out += buf;
    for (int r = 1; r <= screen.rows(); ++r) {
        // Runs of one background make one rectangle, runs of one colour one text.
        for (int c = 1; c <= con::kCols;) {
            const int bg = (screen.cell(c, r).attr >> 4) & 7;
            int end = c;
            while (end < con::kCols && ((screen.cell(end + 1, r).attr >> 4) & 7) == bg) ++end;
            if (bg) {
                std::snprintf(buf, sizeof buf,
                              "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
                              (c - 1) * kCellW, (r - 1) * kCellH, (end - c + 1) * kCellW, kCellH,
                              kPalette[bg]);
                out += buf;
            }
            c = end + 1;
        }
        for (int c = 1; c <= con::kCols;) {
            const int fg = screen.cell(c, r).attr & 15;
            int end = c;
            while (end < con::kCols && (screen.cell(end + 1, r).attr & 15) == fg) ++end;
            std::string run;
            for (int k = c; k <= end; ++k)
                append_glyph(run, text::cp437_glyph(screen.cell(k, r).ch));
            if (run.find_first_not_of(' ') != std::string::npos) {
                std::snprintf(buf, sizeof buf,
                              "<text x=\"%d\" y=\"%d\" fill=\"%s\" textLength=\"%d\" "
                              "xml:space=\"preserve\">",
                              (c - 1) * kCellW, r * kCellH - 4, kPalette[fg],
                              (end - c + 1) * kCellW);
                out += buf + run + "</text>\n";
            }
            c = end + 1;
        }
    }
    out += "</svg>\n";
    return out;
}

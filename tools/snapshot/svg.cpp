#include "svg.hpp"

#include <cstdio>

#include "screen/console/cp437.hpp"

namespace {

constexpr const char* kPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};
constexpr int kCellW = 9;
constexpr int kCellH = 18;

void append_utf8(std::string& out, char32_t cp) {
    switch (cp) {
        case '<': out += "&lt;"; return;
        case '>': out += "&gt;"; return;
        case '&': out += "&amp;"; return;
        default: break;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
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
        for (int c = 1; c <= con::kCols; ++c) {
            const con::Cell& cell = screen.cell(c, r);
            const int bg = (cell.attr >> 4) & 7;
            if (bg) {
                std::snprintf(buf, sizeof buf,
                              "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
                              (c - 1) * kCellW, (r - 1) * kCellH, kCellW, kCellH, kPalette[bg]);
                out += buf;
            }
            const char32_t glyph = con::cp437_glyph(cell.ch);
            if (glyph == ' ') continue;
            std::snprintf(buf, sizeof buf,
                          "<text x=\"%d\" y=\"%d\" fill=\"%s\" textLength=\"%d\">",
                          (c - 1) * kCellW, r * kCellH - 4, kPalette[cell.attr & 15], kCellW);
            out += buf;
            append_utf8(out, glyph);
            out += "</text>\n";
        }
    }
    out += "</svg>\n";
    return out;
}

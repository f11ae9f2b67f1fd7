#include "screen/console/line_drawing.hpp"

#include <array>
#include <string_view>

namespace con {
namespace {

struct Piece {
    std::string_view bytes;  // every code page 437 byte drawn as this piece
    char letter;
};

// Single, double and mixed forms of each piece, in that order.
constexpr std::array<Piece, 13> kPieces{{
    {"\xB3\xBA", 'x'},          // vertical line
    {"\xC4\xCD", 'q'},          // horizontal line
    {"\xDA\xC9\xD5\xD6", 'l'},  // top-left corner
    {"\xBF\xBB\xB8\xB7", 'k'},  // top-right corner
    {"\xC0\xC8\xD4\xD3", 'm'},  // bottom-left corner
    {"\xD9\xBC\xBE\xBD", 'j'},  // bottom-right corner
    {"\xC3\xCC\xC6\xC7", 't'},  // tee pointing right
    {"\xB4\xB9\xB5\xB6", 'u'},  // tee pointing left
    {"\xC1\xCA\xCF\xD0", 'v'},  // tee pointing up
    {"\xC2\xCB\xD1\xD2", 'w'},  // tee pointing down
    {"\xC5\xCE\xD8\xD7", 'n'},  // cross
    {"\xB0\xB1\xB2", 'a'},      // light, medium and dark shade
    {"\xDB", '0'},              // full block
}};

}  // namespace

NarrowGlyph narrow_glyph(unsigned char byte) {
    if (byte == 0) return {' ', false};
    if (byte >= 32 && byte < 127) return {static_cast<char>(byte), false};
    for (const Piece& piece : kPieces)
        if (piece.bytes.find(static_cast<char>(byte)) != std::string_view::npos)
            return {piece.letter, true};
    return {'?', false};
}

}  // namespace con

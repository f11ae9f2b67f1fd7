// A screen of cells drawn as an SVG picture, in the text-mode palette.
#pragma once

#include <string>

#include "screen/console/parts.hpp"
#include "screen/console/screen.hpp"

std::string screen_svg(const con::Screen& screen);
// The part of the screen a shorter display shows, with the note under it in
// reverse video (the terminal's own light grey and black).
std::string part_svg(const con::Screen& screen, const con::Part& part);

// A screen of cells drawn as an SVG picture, in the text-mode palette.
#pragma once

#include <string>

#include "screen/console/screen.hpp"

std::string screen_svg(const con::Screen& screen);

#include "own.hpp"
#include "screen/console/terminal.hpp"

#include "screen/console/conio.hpp"
#include "data/layout.hpp"

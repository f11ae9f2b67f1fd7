#include "data/layout.hpp"
#include "screen/winclass.hpp"

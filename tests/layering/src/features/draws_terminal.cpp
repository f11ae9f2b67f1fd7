#include "screen/winclass.hpp"
#  include "screen/console/terminal.hpp"

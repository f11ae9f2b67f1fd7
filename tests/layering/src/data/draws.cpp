#include "screen/winclass.hpp"

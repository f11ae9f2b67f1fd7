#include "screen/console/conio.hpp"

#include "features/card.hpp"

#include "screen/winclass.hpp"

void payment(char) { error("Not available yet"); }

#include "features/listing.hpp"

#include "screen/winclass.hpp"

void clsrep() { error("Not available yet"); }

#include "text/utf8.hpp"
#include "data/layout.hpp"

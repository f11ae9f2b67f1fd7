#include "data/layout.hpp"

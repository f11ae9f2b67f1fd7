#include "data/layout.hpp"
#include "shell/startup.hpp"
#include "layout.hpp"

#pragma once

#include "screen/console/conio.hpp"

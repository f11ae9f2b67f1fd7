#include "data/case_fold.hpp"

// The system's one case fold: a-z count as A-Z and no other byte changes (code
// page 437's accented letters stay as they are). It depends on nothing, so
// every layer, the console's upcase included, folds the same way.
#pragma once

namespace fold {

constexpr int upper(int c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// The letter upper maps to c, for c in A-Z; any other c as it is.
constexpr int lower(int c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

}  // namespace fold

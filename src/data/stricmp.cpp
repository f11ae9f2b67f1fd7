/*
 * Compares two texts byte by byte after folding, treating the end of either as a zero byte.
 */
#include "data/stricmp.hpp"

#include <cstdint>

#include "text/case_fold.hpp"

int stricmp(const char* a, std::size_t na, const char* b, std::size_t nb) {
    for (std::size_t i = 0;; ++i) {
        const int ca = i < na ? fold::upper(static_cast<unsigned char>(a[i])) : 0;
        const int cb = i < nb ? fold::upper(static_cast<unsigned char>(b[i])) : 0;
        // For "ab" and "abc", i = 2 gives 0 - 'C' = -67.
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
}

int stricmp(const char* a, const char* b) {
    return stricmp(a, SIZE_MAX, b, SIZE_MAX);
}

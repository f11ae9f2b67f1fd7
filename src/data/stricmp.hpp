// The system's one text comparison: a-z count as A-Z, no other byte is folded,
// bytes compare as unsigned; a text that ends first is the smaller.
#pragma once

#include <cstddef>

// Each text ends at its NUL or after its n bytes, whichever comes first, so a
// text read from a file is never looked at past the bytes read.
int stricmp(const char* a, std::size_t na, const char* b, std::size_t nb);
int stricmp(const char* a, const char* b);

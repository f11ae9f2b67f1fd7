// Reading record files as the reader does, for dump and check.
#pragma once

#include <cstddef>
#include <string_view>

#include "data/layout.hpp"

namespace rectool {

// The text of a field: its bytes up to the NUL, all of its room when it has
// none.
std::string_view field_text(std::string_view record, int offset, int room);

enum class FileKind { Persons, Directories, Neither };
// Told by content: the person file's mark, or the directory file's three
// count digits.
FileKind file_kind(std::string_view bytes);

// A file's header count against the whole records that follow the header.
struct Extent {
    bool has_header = false;
    int counted = -1;  // -1 when the count is not digits
    long present = 0;  // whole records after the header
    long stray = 0;    // bytes after the last whole record
    // The records the reader looks at: the count, clamped to those present.
    long readable() const { return counted < 0 ? 0 : rec::clamp_to_present(counted, present); }
};
Extent person_extent(std::string_view bytes);
// The same from a file's first bytes, at least its header where it has one,
// and its size.
Extent person_extent(std::string_view first_bytes, std::size_t size);
Extent directory_extent(std::string_view bytes);

}  // namespace rectool

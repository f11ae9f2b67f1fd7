/*
 * Cuts fields out of raw record bytes, tells a file's kind from its first bytes, and measures its
 * records against the header's count. Both kinds of file go through one calculation, given their
 * own sizes and the place of their count.
 */
#include "record_reading.hpp"

#include "data/layout.hpp"

namespace rectool {

std::string_view field_text(std::string_view record, int offset, int room) {
    std::string_view field =
        record.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(room));
    // Without a NUL, find gives npos and substr keeps the whole room.
    return field.substr(0, field.find('\0'));
}

FileKind file_kind(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == (rec::kMark & 0xff) &&
        static_cast<unsigned char>(bytes[1]) == (rec::kMark >> 8))
        return FileKind::Persons;
    // A count of no digits at all (a person file whose mark was wiped, say)
    // is no directory file's.
    if (bytes.size() >= rec::kDirCountDigits && bytes[0] >= '0' && bytes[0] <= '9' &&
        rec::parse_count(bytes.substr(0, rec::kDirCountDigits)) >= 0)
        return FileKind::Directories;
    return FileKind::Neither;
}

namespace {
Extent extent(std::string_view bytes, std::size_t size, long header, long record,
              std::size_t count_at, std::size_t count_width) {
    Extent e;
    e.has_header = static_cast<long>(size) >= header;
    // Returns before the count is cut out: for a file shorter than its header counted stays -1, so
    // readable() gives 0.
    if (!e.has_header) return e;
    e.counted = rec::parse_count(bytes.substr(count_at, count_width));
    e.present = rec::records_present(size, header, record);
    // With a 10-byte header and 100-byte records, 250 bytes hold 2 whole records and 40 stray
    // bytes.
    e.stray = static_cast<long>(size) - header - e.present * record;
    return e;
}
}  // namespace

Extent person_extent(std::string_view bytes) {
    return person_extent(bytes, bytes.size());
}

Extent person_extent(std::string_view first_bytes, std::size_t size) {
    return extent(first_bytes, size, rec::kHeaderSize, rec::kRecordSize, rec::kCountAt,
                  rec::kCountDigits);
}

Extent directory_extent(std::string_view bytes) {
    return extent(bytes, bytes.size(), rec::kDirHeaderSize, rec::kDirRecordSize, 0,
                  rec::kDirCountDigits);
}

}  // namespace rectool

#include "same_names.hpp"

#include <cstring>

#include "data/layout.hpp"

namespace rectool {
namespace {

constexpr auto kNameAt = static_cast<std::size_t>(rec::kFields[rec::NAME].offset);
constexpr auto kNameRoom = static_cast<std::size_t>(rec::kFields[rec::NAME].room);
// The hash reads four words from the name's start, inside the record.
static_assert(kNameAt + 32 <= rec::kRecordSize);

}  // namespace

const char* SameNames::NameOf::operator()(long person) const {
    return records->data() + rec::kRecordSize * person + kNameAt;
}

void SameNames::add(std::string_view records, int person) {
    records_ = records;
    const char* at = NameOf{&records_}(person);
    // A name of a record the build made ends at its NUL, within its room.
    const std::string_view name(at, ::strnlen(at, kNameRoom));
    if (name.empty()) return;
    if (const long first = firsts_.first_of(name, folded_hash_in<4>(at, name.size()), person);
        first != person)
        chains_.add(static_cast<int>(first), person);
}

}  // namespace rectool

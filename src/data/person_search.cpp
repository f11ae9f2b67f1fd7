// The person lookups: the first person of a name or of an identifier, and
// reading a person's record.
#include <cstddef>
#include <cstdint>

#include "data/core.hpp"
#include "data/stricmp.hpp"

namespace core {
namespace {

constexpr std::size_t kIdBytes = 6;
constexpr int kAhead = 8;  // records

// The first record from 0 whose n bytes at record offset `at` hold `text`,
// ignoring case; -1 if none. A record the file does not wholly hold is no match.
int first_match(const Persons& persons, int at, std::size_t n, const char* text) {
    char field[kNameLookupBytes];
    for (int r = 0; r < persons.total; ++r) {
        // The field of a record ahead is fetched while this one is compared.
        persons.file.prefetch(rec::person_offset(r + kAhead) + at);
        persons.file.seek(rec::person_offset(r) + at);
        const std::size_t got = persons.file.read(field, n);
        if (got == n && stricmp(field, got, text, SIZE_MAX) == 0) return r;
    }
    return -1;
}

}  // namespace

int find_name(const Persons& persons, const char* name) {
    return first_match(persons, rec::kFields[rec::NAME].offset, kNameLookupBytes, name);
}

int find_identifier(const Persons& persons, const char* idno) {
    return first_match(persons, rec::kFields[rec::IDNO].offset, kIdBytes, idno);
}

void read_person(const Persons& persons, int r, char (&record)[rec::kRecordSize]) {
    persons.file.seek(rec::person_offset(r));
    persons.file.read(record, sizeof record);
}

}  // namespace core

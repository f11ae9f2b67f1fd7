// The persons of a profiles CSV: a header row naming record fields, then one
// person a row, every value UTF-8 and checked against its room, laid out
// straight into the person file's records.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/layout.hpp"
#include "refusals.hpp"
#include "transliteration.hpp"

namespace rectool {

// The persons read, as the person file holds them.
struct PersonRecords {
    // The person file: room for its header, then one record a person.
    std::vector<unsigned char> file;
    // For each person, the lines its identifier and its name start on.
    struct Lines {
        int idno;
        int name;
    };
    std::vector<Lines> lines;

    int count() const { return static_cast<int>(lines.size()); }
    // The bytes of every record, back to back.
    std::string_view records() const;
    // A person's value as code page 437 bytes, up to its NUL.
    std::string_view value(int person, rec::FieldId id) const;
};

// What keeps a value, as code page 437 bytes, from its field: longer than
// its room, an identifier not of 6 characters, an identifier or name ending
// in a blank (the search field drops it).
enum class Misfit { None, IdentifierLength, TooLong, EndsInBlank };
constexpr Misfit misfit_of(rec::FieldId id, std::string_view bytes) {
    if (id == rec::IDNO && bytes.size() != 6) return Misfit::IdentifierLength;
    if (bytes.size() >= static_cast<std::size_t>(rec::kFields[id].room)) return Misfit::TooLong;
    const bool searched = id == rec::IDNO || id == rec::NAME;
    if (searched && !bytes.empty() && bytes.back() == ' ') return Misfit::EndsInBlank;
    return Misfit::None;
}

// Why a value (code page 437 bytes) cannot be its field's, one reason
// only: judged first for what it holds (a number that is not digits only),
// then for its length (misfit_of, then more digits than the card shows);
// with the kind of that reason, the same for every value it refuses.
// nullopt when the value suits.
struct ValueFault {
    std::string reason;
    const char* kind;
};
std::optional<ValueFault> value_fault(rec::FieldId id, std::string_view bytes);

// Told of each person as it is taken, while its record is at hand: what a
// build needs of every person is gathered then, not in a second pass over
// megabytes of records.
class PersonSink {
public:
    // First, the most persons the text can hold.
    virtual void expect(std::size_t most) = 0;
    // Person number person of persons, lines[id] the line each value starts on.
    virtual void taken(const PersonRecords& persons, int person,
                       const std::array<int, rec::kFieldCount>& lines) = 0;

protected:
    ~PersonSink() = default;
};

// Every person row into persons, or refusals for whatever does not fit the
// record layout, every problem of the text; each person taken is told to
// sink. Past a refusal, a person whose identifier suits is still taken, so
// that the values after it are judged against it too. Values are converted
// by letters.
void read_profiles(const SourceText& source, PersonRecords& persons, Refusals& refusals,
                   PersonSink& sink, Transliteration& letters);

}  // namespace rectool

// Lays out person files and directory files byte for byte, and writes a file
// so that a failure never leaves half of it behind.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/layout.hpp"

namespace recwriter {

// One person: the text of each record field, as code page 437 bytes.
struct Person {
    std::array<std::string, rec::kFieldCount> field;

    std::string& operator[](rec::FieldId id) { return field[id]; }
    const std::string& operator[](rec::FieldId id) const { return field[id]; }
};

// A person from (field name, value) pairs, for example {{"name", "ANNA"}}.
// Unknown field names are a programming error and abort.
Person person(std::initializer_list<std::pair<const char*, std::string>> values);

// The field of that name, or nullopt.
std::optional<rec::FieldId> field_by_name(const std::string& name);

struct PersonFileOptions {
    std::string year = "98";
    // The header's count; by default the number of persons, as five digits.
    std::optional<std::string> count;
    std::string refcount = "00000";
};

// Writes the header into the first rec::kHeaderSize bytes of file, for a file
// of that many persons.
void put_person_header(std::vector<unsigned char>& file, std::size_t persons,
                       const PersonFileOptions& options = {});

// Each field takes at most its room less one byte (the NUL); longer texts are
// cut, so callers check lengths before they get here.
std::vector<unsigned char> person_file(const std::vector<Person>& persons,
                                       const PersonFileOptions& options = {});
// Each name takes at most 40 bytes, its record's room less the NUL.
std::vector<unsigned char> directory_file(const std::vector<std::string>& names);

// Writes bytes to path through a temporary file in the same folder and a
// rename. False, with a reason in why, when anything fails; path is then as
// it was.
bool write_file(const std::string& path, const std::vector<unsigned char>& bytes, std::string& why);

// Writes all size bytes to fd, going on after interruptions and short
// writes. False, with errno set, when a write fails.
bool write_all(int fd, const unsigned char* data, std::size_t size);

}  // namespace recwriter

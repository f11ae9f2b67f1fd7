// Persons who share a name. The name lookup compares names with only a-z
// folded and stops at the first match, so every later person of a name can
// never be reached by it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace rectool {

// The names of person records met one by one, each while its record is at
// hand, so that the records are not read a second time.
class SameNames {
public:
    // Room for up to most persons.
    explicit SameNames(std::size_t most);

    // Person number person, the next in record order; records holds the
    // bytes of every record up to and with its own, back to back.
    void add(std::string_view records, int person);

    // The persons of each name held more than once, as the name lookup
    // compares names, without a list made of each: a group starts at each
    // person that is the first of such a name, in record order, and goes on
    // through next until -1. An empty name, which the lookup never searches
    // for, is in none.
    bool first_of_many(int person) const {
        return last_[static_cast<std::size_t>(person)] >= 0 && next(person) >= 0;
    }
    int next(int person) const { return next_[static_cast<std::size_t>(person)]; }

private:
    // Each slot: 16 bits of a name's hash, and one more than its first
    // person; 0 marks an empty slot. Four bytes a slot, so that a probe reads
    // one place of a table that stays in the cache.
    std::vector<std::uint32_t> slots_;
    // For each person the next of the same name, or -1; and for the first
    // person of a name, the last of it so far (-1 for every other person).
    std::vector<int> next_, last_;
};

}  // namespace rectool

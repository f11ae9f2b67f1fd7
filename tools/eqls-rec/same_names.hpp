// Persons who share a name. The name lookup compares names with only a-z
// folded and stops at the first match, so every later person of a name can
// never be reached by it.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "first_holders.hpp"

namespace rectool {

// The decimal digits of n after out.
inline void append_number(std::string& out, long n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

// The persons of each name held more than once, chained in record order
// without a list made of each: a chain starts at the first person of such a
// name and goes on through next until -1.
class NameChains {
public:
    explicit NameChains(std::size_t most) : next_(most, -1), last_(most, -1) {}

    // Person, later in record order than holder, holds the name that holder
    // is the first to hold.
    void add(int holder, int person) {
        int& tail = last_[static_cast<std::size_t>(holder)];
        next_[static_cast<std::size_t>(tail < 0 ? holder : tail)] = person;
        tail = person;
        ++repeats_;
    }
    bool first_of_many(int person) const { return last_[static_cast<std::size_t>(person)] >= 0; }
    int next(int person) const { return next_[static_cast<std::size_t>(person)]; }
    // The persons after the first of their name.
    std::size_t repeats() const { return repeats_; }
    // The chain from person first after out, as a warning names it ("2 and
    // 7", "2, 7 and 12"), each person as the number number_of(person).
    template <class NumberOf>
    void append_listed(std::string& out, int first, NumberOf number_of) const {
        for (int p = first; p >= 0; p = next(p)) {
            if (p != first) out += next(p) < 0 ? " and " : ", ";
            append_number(out, number_of(p));
        }
    }

private:
    // For each person the next of the same name, or -1; and for the first
    // person of a repeated name, the last of it so far (-1 for every other).
    std::vector<int> next_, last_;
    std::size_t repeats_ = 0;
};

// The names of person records met one by one, each while its record is at
// hand, so that the records are not read a second time.
class SameNames {
public:
    // Room for up to most persons.
    explicit SameNames(std::size_t most) : firsts_(most, NameOf{&records_}), chains_(most) {}
    SameNames(const SameNames&) = delete;
    SameNames& operator=(const SameNames&) = delete;

    // Person number person, the next in record order; records holds the
    // bytes of every record up to and with its own, back to back. An empty
    // name, which the lookup never searches for, is in no chain.
    void add(std::string_view records, int person);

    const NameChains& chains() const { return chains_; }

private:
    // Where a person's name starts in the records last given.
    struct NameOf {
        const std::string_view* records;
        const char* operator()(long person) const;
    };

    std::string_view records_;
    FirstHolders<NameOf> firsts_;
    NameChains chains_;
};

}  // namespace rectool

// The listing's order from the persons that the scans of its parts found:
// the order that inserting every entry, slice by slice in record order, into
// the name order by binary search gives.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/sortname.hpp"

namespace listing {

// What a scan of some records finds: each person who matches, once, with the
// key of the name and the slices that hold the word (bit k for slice k); the
// persons in name order, as the heads of their keys, with their record
// numbers and numbers of entries in that order side by side. The merge of two
// scans reads only those, straight through, and a whole key only where two
// heads tie: a scan on another processor leaves its results in that
// processor's cache, where reading them in any other order is slow.
struct Found {
    std::vector<int> refnos;
    std::vector<sortname::Key> keys;
    std::vector<std::uint8_t> slices;
    unsigned any_slices = 0;  // every slice that holds the word for someone
    std::vector<KeyHead> sorted;
    std::vector<int> sorted_refnos;
    std::vector<std::uint8_t> sorted_entries;
    std::vector<int> rank;  // of each person, among the names of every part
    std::vector<int> run;   // of each person, its shared run, or -1 alone
};

// The entries of a name that more than one entry holds: where they start in
// the listing, how many they are, and where their members start in
// Ordering's members.
struct SharedRun {
    int first;
    int size;
    int member;
    int filled = 0;  // the members inserted so far
};

// The listing laid out from both parts: each name's entries, in name order,
// take the next places. A name that only one entry holds has its place at
// once; the entries of the others are inserted in turn and laid out among
// themselves afterwards.
class Ordering {
public:
    explicit Ordering(std::array<Found, 2>& found);

    // Ranks the persons of both parts among the distinct names of them both,
    // from the parts' own orders merged, and places the names held once.
    void merge();
    // The entries of the shared names in the order of their insertion, slice
    // by slice, each slice's matches in record order, then each run laid out;
    // the listing's record numbers.
    std::vector<int> lay();

private:
    struct Person {
        Found* part;
        std::uint32_t p;
    };
    struct Member {
        int offset;
        int refno;
    };

    // The next person in name order, of the name before or not: its rank,
    // and its place or its run. A name becomes shared when a second entry
    // holds it, its first person's run set then.
    void take(Found& part, std::size_t at, bool same);

    std::array<Found, 2>& found_;
    std::vector<int> order_;
    std::vector<SharedRun> runs_;
    int ranks_ = 0;
    int next_ = 0;        // the first place not taken
    int in_runs_ = 0;     // the entries of the shared runs so far
    int name_first_ = 0;  // the first place of the name being read
    int run_ = -1;        // its run, -1 while one entry holds it
    Person before_{};     // the person read last
};

}  // namespace listing

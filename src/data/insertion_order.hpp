// The order that binary insertion gives, computed from ranks instead of from
// the insertions themselves.
#pragma once

#include <cstddef>
#include <vector>

// Entry i is the i-th one inserted; rank[i] is its name's place among the
// distinct names, 0 the smallest (equal names share a rank), each below
// ranks. Returns for each entry its 0-based position in the final order,
// exactly where inserting the entries one by one, each by the binary search
// of the name indexes, would leave it.
std::vector<int> insertion_places(const std::vector<int>& rank, int ranks);

// The pieces of that computation, for a caller that knows more of its
// entries (which names only one entry holds) and can skip the rest.

// How many inserted entries hold each of n ranks, for a count of those below
// a rank: counting one is three increments (the rank, its block of 64 and
// its block of 4096), and a count below sums at most 63 of each, in a row,
// with no dependent steps. Every entry is counted, and only those that meet
// an equal name ask.
class PlacedCounts {
public:
    explicit PlacedCounts(int n)
        : at_(static_cast<std::size_t>(n) + 1, 0),
          small_(static_cast<std::size_t>(n) / kSmall + 1, 0),
          large_(static_cast<std::size_t>(n) / kLarge + 1, 0) {}

    void add(int rank) {
        const auto p = static_cast<std::size_t>(rank);
        ++at_[p];
        ++small_[p / kSmall];
        ++large_[p / kLarge];
    }
    // How many are counted at ranks below rank.
    int below(int rank) const;

private:
    static constexpr std::size_t kSmall = 64;
    static constexpr std::size_t kLarge = 64 * kSmall;
    std::vector<int> at_, small_, large_;
};

// Where the binary search of an insertion among `placed` entries, `less` of
// them of smaller names and `same` of an equal name, leaves the entry among
// those equal ones: 0 before them all, `same` after them all.
int equal_offset(int placed, int less, int same);

// The places of a run of equal names, from the offsets equal_offset gave its
// entries: later entries never reorder earlier ones, so within a run the
// last one inserted keeps its offset, and going back, each entry takes the
// offset-th of the places that the entries after it left free. The run's
// entries are taken from the last inserted to the first.
class RunPlaces {
public:
    // Every place of a run of size entries free.
    void start(int size);
    // The place of the entry with this offset among the ones still free.
    int take(int offset);

private:
    // Free places counted in a tree that spans a power of two of them, those
    // past the run never free, so that the search for the k-th free one needs
    // no bounds test and no branch the processor has to guess.
    std::vector<int> tree_;
};

#include "data/pick_order.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "data/insertion_order.hpp"
#include "data/layout.hpp"
#include "data/sortname.hpp"

namespace {

constexpr std::size_t kNameBytes = sortname::kNameBytes;
using Key = sortname::Key;
constexpr long kNameAt = rec::kFields[rec::NAME].offset;
constexpr int kAhead = 16;  // records

// A run of equal names among the records: where it starts in their name
// order, and its size.
struct Run {
    std::size_t first;
    std::size_t size;
};

// The key of the name the name index compares for record r.
Key key_of(RecordFile& file, int r) {
    char name[kNameBytes];
    file.seek(rec::person_offset(r) + kNameAt);
    file.read(name);
    return fold_key<kNameBytes>(name);
}

// The names that runs of the records share, in name order, and where any
// name of the file falls among them: 2j + 1 for a name equal to shared name
// j, 2j for one between shared names j - 1 and j. Placing a person of a
// shared name depends only on how many persons inserted before it fall
// below, and how many on, its name: those buckets keep the counts.
class SharedNames {
public:
    explicit SharedNames(std::vector<Key> keys) : keys_(std::move(keys)), from_(kPrefixes + 1) {
        for (const Key& k : keys_) heads_.push_back(k[0]);
        std::size_t j = 0;
        for (std::size_t p = 0; p < from_.size(); ++p) {
            while (j < heads_.size() && prefix(heads_[j]) < p) ++j;
            from_[p] = static_cast<std::uint32_t>(j);
        }
    }
    int size() const { return static_cast<int>(keys_.size()); }

    int bucket(const Key& key) const {
        // The first shared name whose first word is not below the key's:
        // among those of the same first letters, with no branch to guess
        // (the halves taken depend on the count alone). Most names differ
        // in their first word.
        const std::size_t p = prefix(key[0]);
        const std::uint64_t* base = heads_.data() + from_[p];
        std::size_t len = from_[p + 1] - from_[p];
        for (; len > 1; len -= len / 2) {
            const std::size_t half = len / 2;
            base += half & (std::size_t{0} - (base[half - 1] < key[0]));
        }
        auto j = static_cast<std::size_t>(base - heads_.data()) + (len == 1 && *base < key[0]);
        while (j < keys_.size() && heads_[j] == key[0] &&
               compare_keys<kNameBytes>(keys_[j], key) < 0)
            ++j;
        const bool equal = j < keys_.size() && compare_keys<kNameBytes>(keys_[j], key) == 0;
        return 2 * static_cast<int>(j) + (equal ? 1 : 0);
    }

private:
    // A name's first letter and a half, for where its search starts.
    static constexpr int kPrefixBits = 12;
    static constexpr std::size_t kPrefixes = std::size_t{1} << kPrefixBits;
    static std::size_t prefix(std::uint64_t head) { return head >> (64 - kPrefixBits); }

    std::vector<Key> keys_;
    std::vector<std::uint64_t> heads_;
    std::vector<std::uint32_t> from_;  // the first shared name of each prefix or a greater one
};

// The buckets of the records, from their name order: -1 for every other
// person of the file.
std::vector<int> record_buckets(int total, const std::vector<int>& ordered,
                                const std::vector<Run>& runs) {
    std::vector<int> bucket(static_cast<std::size_t>(std::max(total, 0)), -1);
    std::size_t run = 0;
    for (std::size_t p = 0; p < ordered.size(); ++p) {
        while (run < runs.size() && runs[run].first + runs[run].size <= p) ++run;
        const bool in_run = run < runs.size() && runs[run].first <= p;
        bucket[static_cast<std::size_t>(ordered[p])] = 2 * static_cast<int>(run) + (in_run ? 1 : 0);
    }
    return bucket;
}

// The insertion of every person of the file replayed on the buckets, in
// record order, as insertion_places does, but only the persons of shared
// names placed: each one's place within its name's run of the whole name
// order replaces its bucket. The buckets of the persons other than the
// records are found on the way, from their names.
void place_in_runs(const core::Persons& persons, const SharedNames& shared,
                   std::vector<int>& bucket) {
    struct Member {
        int name;  // its shared name
        int record;
        int offset;  // its place among the equal names placed before it
    };
    std::vector<Member> members;  // in record order
    std::vector<int> start(static_cast<std::size_t>(shared.size()) + 1, 0);
    PlacedCounts placed(2 * shared.size() + 1);
    for (int r = 0; r < persons.total; ++r) {
        persons.file.prefetch(rec::person_offset(r + kAhead) + kNameAt);
        int& b = bucket[static_cast<std::size_t>(r)];
        if (b < 0) b = shared.bucket(key_of(persons.file, r));
        if (b % 2 == 1) {
            const int same = start[static_cast<std::size_t>(b / 2) + 1]++;
            members.push_back({b / 2, r, same > 0 ? equal_offset(r, placed.below(b), same) : 0});
        }
        placed.add(b);
    }
    // The members of each name together, in record order, from start[j].
    for (std::size_t j = 1; j < start.size(); ++j) start[j] += start[j - 1];
    std::vector<Member> by_name(members.size());
    std::vector<int> filled(start.begin(), start.end() - 1);
    for (const Member& m : members) by_name[static_cast<std::size_t>(filled[m.name]++)] = m;
    RunPlaces free_places;
    for (std::size_t j = 0; j + 1 < start.size(); ++j) {
        free_places.start(start[j + 1] - start[j]);
        for (int k = start[j + 1] - 1; k >= start[j]; --k) {
            const Member& m = by_name[static_cast<std::size_t>(k)];
            bucket[static_cast<std::size_t>(m.record)] = free_places.take(m.offset);
        }
    }
}

}  // namespace

namespace core {

std::vector<int> in_pick_order(const Persons& persons, const std::vector<int>& records,
                               const std::vector<sortname::Key>& keys) {
    const std::vector<KeyHead> sorted = key_order<kNameBytes>(keys);
    std::vector<int> ordered(records.size());
    std::vector<Run> runs;
    std::vector<Key> shared;  // the name of each run
    for (std::size_t p = 0; p < sorted.size(); ++p) {
        ordered[p] = records[sorted[p].at];
        if (p > 0 &&
            compare_heads<kNameBytes>(sorted[p - 1], keys.data(), sorted[p], keys.data()) == 0) {
            if (runs.empty() || runs.back().first + runs.back().size != p) {
                runs.push_back({p - 1, 1});
                shared.push_back(keys[sorted[p].at]);
            }
            ++runs.back().size;
        }
    }
    if (runs.empty()) return ordered;

    const SharedNames names(std::move(shared));
    std::vector<int> place = record_buckets(persons.total, ordered, runs);
    place_in_runs(persons, names, place);
    for (const Run& r : runs) {
        const auto first = ordered.begin() + static_cast<long>(r.first);
        std::sort(first, first + static_cast<long>(r.size), [&place](int a, int b) {
            return place[static_cast<std::size_t>(a)] < place[static_cast<std::size_t>(b)];
        });
    }
    return ordered;
}

}  // namespace core

#include "data/pick_order.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "data/insertion_order.hpp"
#include "data/layout.hpp"
#include "data/word_sort.hpp"

namespace {

using core::NameHead;
constexpr std::size_t kNameBytes = sortname::kNameBytes;
using Key = sortname::Key;
constexpr long kNameAt = rec::kFields[rec::NAME].offset;
constexpr int kAhead = 16;  // records

// Whether a name may go on past its head: its sixteenth byte is not its end.
bool goes_on(NameHead head) {
    return (head & 0xFF) != 0;
}

// The key of the name the name index compares for record r, and its head.
Key key_of(RecordFile& file, int r) {
    char name[kNameBytes];
    file.seek(rec::person_offset(r) + kNameAt);
    file.read(name);
    return fold_key<kNameBytes>(name);
}
NameHead head_of(RecordFile& file, int r) {
    char name[16];
    file.seek(rec::person_offset(r) + kNameAt);
    file.read(name);
    return core::name_head(name);
}

// f(first, last) for each run of adjacent items of which same(*first, item)
// holds for every one.
template <class It, class Same, class F>
void for_each_run(It begin, It end, Same same, F f) {
    for (It first = begin; first != end;) {
        It last = first + 1;
        while (last != end && same(*first, *last)) ++last;
        f(first, last);
        first = last;
    }
}

// A run of equal names among the persons found: where it starts in their
// name order, and its size.
struct Run {
    std::size_t first;
    std::size_t size;
};

// The records found in the order of their names, equal names in no
// particular order, and where equal names stand in it: each run's place, and
// its name's head and a record that holds it.
struct NameOrder {
    std::vector<int> records;
    std::vector<Run> runs;
    std::vector<NameHead> heads;
    std::vector<int> holders;
};

NameOrder name_order(const core::Persons& persons, const core::ScannedNames& names) {
    const NameHead* heads = names.heads.data();
    // The places of the persons in names.records, sorted, then replaced by
    // their records.
    std::vector<int> order(names.heads.size());
    std::iota(order.begin(), order.end(), 0);
    // On the head's first 86 bits: the first eight bytes and the next two
    // and a half, two stable radix sorts of eight passes in all. Names alike
    // so far are mostly equal; for the others, the rest of the head decides.
    const auto top = [heads](int i) { return heads[i] >> 42; };
    sort_on_word<22>(order, [&top](int i) {
        return static_cast<std::uint64_t>(top(i)) & ((std::uint64_t{1} << 22) - 1);
    });
    sort_on_word(order, [&top](int i) { return static_cast<std::uint64_t>(top(i) >> 22); });
    const auto by_head = [heads](int a, int b) { return heads[a] < heads[b]; };
    for_each_run(
        order.begin(), order.end(), [&top](int a, int b) { return top(a) == top(b); },
        [&by_head](auto first, auto last) {
            if (last - first > 1) std::sort(first, last, by_head);
        });
    // Equal heads are equal names, unless the names go on: then their whole
    // keys decide.
    NameOrder sorted;
    const auto add_run = [&](std::size_t first, std::size_t size, int i) {
        sorted.runs.push_back({first, size});
        sorted.heads.push_back(heads[i]);
        sorted.holders.push_back(names.records[static_cast<std::size_t>(i)]);
    };
    std::vector<std::pair<Key, int>> keyed;
    const auto same_head = [heads](int a, int b) { return heads[a] == heads[b]; };
    for_each_run(order.begin(), order.end(), same_head, [&](auto first, auto last) {
        const auto at = static_cast<std::size_t>(first - order.begin());
        if (last - first == 1) return;
        if (!goes_on(heads[*first]))
            return add_run(at, static_cast<std::size_t>(last - first), *first);
        keyed.clear();
        for (auto i = first; i != last; ++i)
            keyed.emplace_back(key_of(persons.file, names.records[static_cast<std::size_t>(*i)]),
                               *i);
        std::sort(keyed.begin(), keyed.end());
        for (std::size_t k = 0; k < keyed.size(); ++k)
            first[static_cast<long>(k)] = keyed[k].second;
        for_each_run(
            keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first == b.first; },
            [&](auto f, auto l) {
                if (l - f > 1)
                    add_run(at + static_cast<std::size_t>(f - keyed.begin()),
                            static_cast<std::size_t>(l - f), f->second);
            });
    });
    for (int& i : order) i = names.records[static_cast<std::size_t>(i)];
    sorted.records = std::move(order);
    return sorted;
}

// The names that runs of the persons found share, in name order, and where
// any name of the file falls among them: 2j + 1 for a name equal to shared
// name j, 2j for one between shared names j - 1 and j. Placing a person of a
// shared name depends only on how many persons inserted before it fall
// below, and how many on, its name: those buckets keep the counts.
class SharedNames {
public:
    // The head of each shared name and a record that holds it.
    SharedNames(RecordFile& file, std::vector<NameHead> heads, std::vector<int> records)
        : file_(file), heads_(std::move(heads)), records_(std::move(records)) {}
    int size() const { return static_cast<int>(heads_.size()); }

    // The buckets of the names of n records (at most kBatch), whose heads
    // are heads: their searches go in step, each load of one beside the
    // others', instead of each waiting on the one before.
    static constexpr std::size_t kBatch = 16;
    void buckets(const NameHead* heads, const int* records, std::size_t n, int* out) const {
        // The first shared name whose head is not below each head, with no
        // branch to guess: the halves taken depend on the count alone.
        const NameHead* base[kBatch];
        for (std::size_t k = 0; k < n; ++k) base[k] = heads_.data();
        for (std::size_t len = heads_.size(); len > 1;) {
            const std::size_t half = len / 2;
            for (std::size_t k = 0; k < n; ++k)
                base[k] += half & (std::size_t{0} - (base[k][half - 1] < heads[k] ? 1 : 0));
            len -= half;
        }
        for (std::size_t k = 0; k < n; ++k) {
            const auto j =
                static_cast<std::size_t>(base[k] - heads_.data()) + (*base[k] < heads[k] ? 1 : 0);
            out[k] = bucket_from(j, heads[k], records[k]);
        }
    }

private:
    // The bucket of a name whose head is head, where j is the first shared
    // name whose head is not below it.
    int bucket_from(std::size_t j, NameHead head, int record) const {
        if (j == heads_.size() || heads_[j] != head) return 2 * static_cast<int>(j);
        if (!goes_on(head)) return 2 * static_cast<int>(j) + 1;
        // Names alike in their heads: the whole keys decide.
        const Key key = key_of(file_, record);
        for (; j < heads_.size() && heads_[j] == head; ++j) {
            const int c = compare_keys<kNameBytes>(key_of(file_, records_[j]), key);
            if (c >= 0) return 2 * static_cast<int>(j) + (c == 0 ? 1 : 0);
        }
        return 2 * static_cast<int>(j);
    }

    RecordFile& file_;
    std::vector<NameHead> heads_;
    std::vector<int> records_;
};

// Every person's bucket, by record, and whether it is one of those found,
// in one number; and how many persons hold each shared name.
struct Marks {
    explicit Marks(int total, int shared)
        : mark(static_cast<std::size_t>(std::max(total, 0))),
          holding(static_cast<std::size_t>(shared)) {}
    void set(int record, int bucket, bool found) {
        mark[static_cast<std::size_t>(record)] =
            static_cast<std::uint32_t>(bucket) << 1 | (found ? 1 : 0);
    }
    static int bucket(std::uint32_t m) { return static_cast<int>(m >> 1); }
    static bool found(std::uint32_t m) { return (m & 1) != 0; }

    std::vector<std::uint32_t> mark;
    std::vector<int> holding;
};

// The marks of the persons not found: their buckets from the heads kept,
// and before those from the names in the file.
void mark_others(const core::Persons& persons, const core::ScannedNames& names,
                 const SharedNames& shared, Marks& marks) {
    int buckets[SharedNames::kBatch];
    const auto put = [&](const NameHead* heads, const int* records, std::size_t n) {
        shared.buckets(heads, records, n, buckets);
        for (std::size_t k = 0; k < n; ++k) {
            marks.set(records[k], buckets[k], false);
            if (buckets[k] % 2 == 1) ++marks.holding[static_cast<std::size_t>(buckets[k] / 2)];
        }
    };
    NameHead heads[SharedNames::kBatch];
    int records[SharedNames::kBatch];
    std::size_t n = 0, next_found = 0;
    for (int r = 0; r < std::min(persons.total, names.others_from); ++r) {
        if (next_found < names.records.size() && names.records[next_found] == r) {
            ++next_found;
            continue;
        }
        persons.file.prefetch(rec::person_offset(r + kAhead) + kNameAt);
        heads[n] = head_of(persons.file, r);
        records[n++] = r;
        if (n == SharedNames::kBatch) put(heads, records, std::exchange(n, 0));
    }
    if (n > 0) put(heads, records, n);
    const std::size_t kept = names.other_records.size();
    for (std::size_t k = 0; k < kept; k += SharedNames::kBatch)
        put(names.other_heads.data() + k, names.other_records.data() + k,
            std::min(SharedNames::kBatch, kept - k));
}

// The insertion of every person of the file replayed on the buckets, in
// record order, as insertion_places does, but only the persons of shared
// names placed; then the found persons of each run laid out in its part of
// ordered, by their places among every person of that name.
void place_in_runs(const Marks& marks, const std::vector<Run>& runs, std::vector<int>& ordered) {
    struct Member {
        int record;
        int offset;  // its place among the equal names placed before it
        bool found;
    };
    // The persons of each shared name j together, in record order, from
    // start[j].
    std::vector<int> start(marks.holding.size() + 1, 0);
    for (std::size_t j = 0; j < marks.holding.size(); ++j)
        start[j + 1] = start[j] + marks.holding[j];
    std::vector<Member> by_name(static_cast<std::size_t>(start.back()));
    std::vector<int> filled(start.begin(), start.end() - 1);
    PlacedCounts placed(2 * static_cast<int>(marks.holding.size()) + 1);
    for (std::size_t r = 0; r < marks.mark.size(); ++r) {
        const int b = Marks::bucket(marks.mark[r]);
        if (b % 2 == 1) {
            const auto j = static_cast<std::size_t>(b / 2);
            const int same = filled[j] - start[j];
            const int at = static_cast<int>(r);
            by_name[static_cast<std::size_t>(filled[j]++)] = {
                at, same > 0 ? equal_offset(at, placed.below(b), same) : 0,
                Marks::found(marks.mark[r])};
        }
        placed.add(b);
    }
    RunPlaces free_places;
    std::vector<int> held;  // at each place of a name's run, its found person, or -1
    for (std::size_t j = 0; j < runs.size(); ++j) {
        free_places.start(start[j + 1] - start[j]);
        held.assign(static_cast<std::size_t>(start[j + 1] - start[j]), -1);
        for (int k = start[j + 1] - 1; k >= start[j]; --k) {
            const Member& m = by_name[static_cast<std::size_t>(k)];
            held[static_cast<std::size_t>(free_places.take(m.offset))] = m.found ? m.record : -1;
        }
        auto out = ordered.begin() + static_cast<long>(runs[j].first);
        for (int record : held)
            if (record >= 0) *out++ = record;
    }
}

}  // namespace

namespace core {

std::vector<int> in_pick_order(const Persons& persons, const ScannedNames& names) {
    NameOrder sorted = name_order(persons, names);
    std::vector<int>& ordered = sorted.records;
    const std::vector<Run>& runs = sorted.runs;
    if (runs.empty()) return std::move(ordered);

    // Every person's mark: the found persons' from their places in the name
    // order, the others' from their names.
    Marks marks(persons.total, static_cast<int>(runs.size()));
    std::size_t p = 0;
    for (std::size_t j = 0; j <= runs.size(); ++j) {
        for (const std::size_t end = j < runs.size() ? runs[j].first : ordered.size(); p < end; ++p)
            marks.set(ordered[p], 2 * static_cast<int>(j), true);
        if (j == runs.size()) break;
        marks.holding[j] = static_cast<int>(runs[j].size);
        for (const std::size_t end = p + runs[j].size; p < end; ++p)
            marks.set(ordered[p], 2 * static_cast<int>(j) + 1, true);
    }
    const SharedNames shared(persons.file, std::move(sorted.heads), std::move(sorted.holders));
    mark_others(persons, names, shared, marks);
    place_in_runs(marks, runs, ordered);
    return std::move(ordered);
}

}  // namespace core

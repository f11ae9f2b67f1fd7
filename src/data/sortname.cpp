#include "data/sortname.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "data/files.hpp"
#include "data/insertion_order.hpp"
#include "data/layout.hpp"
#include "data/word_sort.hpp"

namespace {

// Where a builder reads the compared name of record r: off + jump * r.
struct Column {
    RecordFile& file;
    long off;
    long jump;
};

// The person name and the first two bytes of age; a directory record whole.
Column persons(RecordFile& file) {
    return {file, rec::person_offset(0) + rec::kFields[rec::NAME].offset, rec::kRecordSize};
}
Column directories(RecordFile& file) {
    return {file, rec::dir_offset(0), rec::kDirRecordSize};
}

}  // namespace

namespace {

// The keys of the records, read from the file.
template <std::size_t N>
std::vector<NameKey<N>> read_keys(const Column& col, const std::vector<int>& records) {
    constexpr std::size_t kAhead = 16;
    std::vector<NameKey<N>> keys(records.size());
    for (std::size_t e = 0; e < records.size(); ++e) {
        // The names lie a record apart: the next ones are fetched while this
        // one is folded.
        if (e + kAhead < records.size())
            col.file.prefetch(col.off + col.jump * records[e + kAhead]);
        col.file.seek(col.off + col.jump * records[e]);
        char text[N];
        col.file.read(text);
        keys[e] = fold_key<N>(text);
    }
    return keys;
}

}  // namespace

// The heads sorted on k0, then each run of one k0 on the rest of the key.
template <std::size_t N>
std::vector<KeyHead> key_order(const std::vector<NameKey<N>>& keys) {
    static_assert(std::tuple_size_v<NameKey<N>> >= 2, "a head holds two words of a key");
    std::vector<KeyHead> heads(keys.size());
    for (std::size_t e = 0; e < keys.size(); ++e)
        heads[e] = {keys[e][0], keys[e][1], static_cast<std::uint32_t>(e)};
    sort_on_word(heads, [](const KeyHead& h) { return h.k0; });
    const auto less = [&keys](const KeyHead& a, const KeyHead& b) {
        return compare_heads<N>(a, keys.data(), b, keys.data()) < 0;
    };
    for (auto run = heads.begin(); run != heads.end();) {
        auto end = run + 1;
        while (end != heads.end() && end->k0 == run->k0) ++end;
        if (end - run > 1) std::sort(run, end, less);
        run = end;
    }
    return heads;
}
template std::vector<KeyHead> key_order<sortname::kNameBytes>(
    const std::vector<NameKey<sortname::kNameBytes>>&);

namespace {

// Each entry's rank among the distinct names of the entries; their number.
template <std::size_t N>
std::vector<int> rank_names(const std::vector<NameKey<N>>& keys, int& ranks) {
    const std::vector<KeyHead> sorted = key_order<N>(keys);
    std::vector<int> rank(keys.size());
    ranks = 0;
    for (std::size_t p = 0; p < sorted.size(); ++p) {
        if (p > 0 && compare_heads<N>(sorted[p - 1], keys.data(), sorted[p], keys.data()) != 0)
            ++ranks;
        rank[sorted[p].at] = ranks;
    }
    if (!sorted.empty()) ++ranks;
    return rank;
}

// The records in the order binary insertion of them, in turn, gives.
template <std::size_t N>
void insertion_order(const std::vector<NameKey<N>>& keys, const std::vector<int>& records,
                     int* order) {
    int ranks = 0;
    const std::vector<int> rank = rank_names<N>(keys, ranks);
    const std::vector<int> place = insertion_places(rank, ranks);
    for (std::size_t e = 0; e < records.size(); ++e) order[place[e]] = records[e];
}

}  // namespace

sortname::sortname() : sortname(studptr, totalstud) {}

sortname::sortname(RecordFile& persons, int total)
    : file(persons), room(static_cast<std::size_t>(total > 0 ? total : 0)) {}

sortname::~sortname() = default;

void sortname::add(int refno) {
    added.push_back(refno);
    laid = false;
}

void sortname::lay() {
    if (laid) return;
    order.assign(std::max(room, added.size()), 0);
    insertion_order<kNameBytes>(read_keys<kNameBytes>(persons(file), added), added, order.data());
    laid = true;
}

int sortname::get(int sortedpos) {
    lay();
    if (sortedpos < 0 || static_cast<std::size_t>(sortedpos) >= order.size()) return 0;
    return order[static_cast<std::size_t>(sortedpos)];
}

int* sortname::getarray() {
    lay();
    if (order.empty()) order.assign(room, 0);
    return order.data();
}

void sortclass(int* order, int clsno) {
    std::vector<int> records(static_cast<std::size_t>(clsno > 0 ? clsno : 0));
    for (std::size_t b = 0; b < records.size(); ++b) records[b] = static_cast<int>(b);
    insertion_order<rec::kDirRecordSize>(
        read_keys<rec::kDirRecordSize>(directories(clsptr), records), records, order);
}

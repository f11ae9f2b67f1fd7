#include "data/sortname.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common.hpp"
#include "data/case_fold.hpp"
#include "data/insertion_order.hpp"

namespace {

// Where a builder reads the compared name of record r: off + jump * r.
struct Column {
    RecordFile& file;
    long off;
    long jump;
};

// The person name and the first two bytes of age; a directory record whole.
Column persons() {
    return {studptr, rec::person_offset(0) + rec::kFields[rec::NAME].offset, rec::kRecordSize};
}
Column directories() {
    return {clsptr, rec::dir_offset(0), rec::kDirRecordSize};
}

std::uint64_t big_endian(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | p[i];
    return v;
}

// A name of the N bytes read as a key that compares with memcmp as the names
// compare ignoring case: a-z folded to A-Z, every byte from the first NUL on
// zero, and a zero byte after the N read.
template <std::size_t N>
constexpr std::size_t kKeyStride = (N + 1 + 7) / 8 * 8;

template <std::size_t N>
void fold_key(const char* text, unsigned char* key) {
    for (std::size_t i = 0; i < N && text[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        key[i] = static_cast<unsigned char>(fold::upper(c));
    }
}

// The keys of the entries: those a caller handed over as they are, every
// other one read from the file.
template <std::size_t N>
class Keys {
public:
    static constexpr std::size_t kStride = kKeyStride<N>;
    static constexpr std::size_t kAhead = 16;

    Keys(const Column& col, const std::vector<int>& records, const std::vector<int>& held_at = {},
         const std::vector<unsigned char>& held = {})
        : bytes_(records.size() * kStride) {
        unsigned char* key = bytes_.data();
        for (std::size_t e = 0; e < records.size(); ++e, key += kStride) {
            if (e < held_at.size() && held_at[e] >= 0) {
                std::memcpy(key, held.data() + static_cast<std::size_t>(held_at[e]) * kStride,
                            kStride);
                continue;
            }
            // The names lie a record apart: the next ones are fetched while
            // this one is folded.
            if (e + kAhead < records.size())
                col.file.prefetch(col.off + col.jump * records[e + kAhead]);
            col.file.seek(col.off + col.jump * records[e]);
            char text[N];
            col.file.read(text);
            fold_key<N>(text, key);
        }
    }
    const unsigned char* operator[](std::size_t entry) const {
        return bytes_.data() + entry * kStride;
    }

private:
    std::vector<unsigned char> bytes_;
};

// Each entry's rank among the distinct names of the entries; their number.
// One sort: on the first 16 key bytes held beside the entry, the rest of the
// key only when those are equal.
template <std::size_t N>
std::vector<int> rank_names(const Keys<N>& keys, std::size_t n, int& ranks) {
    struct Head {
        std::uint64_t k0, k1;
        std::uint32_t entry;
    };
    std::vector<Head> heads(n);
    for (std::size_t e = 0; e < n; ++e)
        heads[e] = {big_endian(keys[e]), big_endian(keys[e] + 8), static_cast<std::uint32_t>(e)};
    const auto compare = [&keys](const Head& a, const Head& b) {
        if (a.k0 != b.k0) return a.k0 < b.k0 ? -1 : 1;
        if (a.k1 != b.k1) return a.k1 < b.k1 ? -1 : 1;
        return std::memcmp(keys[a.entry] + 16, keys[b.entry] + 16, Keys<N>::kStride - 16);
    };
    std::sort(heads.begin(), heads.end(),
              [&compare](const Head& a, const Head& b) { return compare(a, b) < 0; });
    std::vector<int> rank(n);
    ranks = 0;
    for (std::size_t p = 0; p < heads.size(); ++p) {
        if (p > 0 && compare(heads[p - 1], heads[p]) != 0) ++ranks;
        rank[heads[p].entry] = ranks;
    }
    if (!heads.empty()) ++ranks;
    return rank;
}

// The records in the order binary insertion of them, in turn, gives.
template <std::size_t N>
void insertion_order(const Keys<N>& keys, const std::vector<int>& records, int* order) {
    int ranks = 0;
    const std::vector<int> rank = rank_names<N>(keys, records.size(), ranks);
    const std::vector<int> place = insertion_places(rank, ranks);
    for (std::size_t e = 0; e < records.size(); ++e) order[place[e]] = records[e];
}

}  // namespace

sortname::sortname() : room(static_cast<std::size_t>(totalstud > 0 ? totalstud : 0)) {}

sortname::~sortname() = default;

void sortname::add(int refno) {
    added.push_back(refno);
    held_at.push_back(-1);
    laid = false;
}

void sortname::add(int refno, const char* name) {
    held_at.push_back(static_cast<int>(held.size() / kKeyStride<kNameBytes>));
    held.resize(held.size() + kKeyStride<kNameBytes>, 0);
    fold_key<kNameBytes>(name, held.data() + held.size() - kKeyStride<kNameBytes>);
    added.push_back(refno);
    laid = false;
}

void sortname::lay() {
    if (laid) return;
    order.assign(std::max(room, added.size()), 0);
    insertion_order(Keys<kNameBytes>(persons(), added, held_at, held), added, order.data());
    // The names handed over are dropped: a later order reads them again.
    held.clear();
    held.shrink_to_fit();
    held_at.assign(added.size(), -1);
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
    insertion_order(Keys<rec::kDirRecordSize>(directories(), records), records, order);
}

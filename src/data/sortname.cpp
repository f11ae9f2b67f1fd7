#include "data/sortname.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "data/files.hpp"
#include "data/insertion_order.hpp"
#include "data/layout.hpp"
#include "text/case_fold.hpp"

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

// The key's bytes are zero when it is folded into them. Eight bytes a step:
// every name of an index or a listing goes through here.
template <std::size_t N>
void fold_key(const char* text, unsigned char* key) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x80 * kOnes;
    std::size_t i = 0;
    for (; i + 8 <= N; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text + i, sizeof w);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        // The lowest high bit marks the first zero byte exactly.
        const std::uint64_t zero = (w - kOnes) & ~w & kHigh;
        w = fold::upper8(w & (((zero & (~zero + 1)) >> 7) - 1));
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        std::memcpy(key + i, &w, sizeof w);
        if (zero) return;
    }
    for (; i < N && text[i]; ++i)
        key[i] = static_cast<unsigned char>(fold::upper(static_cast<unsigned char>(text[i])));
}

// The keys of the entries: bytes holds a key of kStride bytes for each entry
// that held marks, and every other one is read from the file. The bytes of a
// key past its name are zero.
template <std::size_t N>
class Keys {
public:
    static constexpr std::size_t kStride = kKeyStride<N>;
    static constexpr std::size_t kAhead = 16;

    Keys(const Column& col, const std::vector<int>& records, std::vector<unsigned char> bytes = {},
         const std::vector<bool>& held = {})
        : bytes_(std::move(bytes)) {
        bytes_.resize(records.size() * kStride, 0);
        unsigned char* key = bytes_.data();
        for (std::size_t e = 0; e < records.size(); ++e, key += kStride) {
            if (e < held.size() && held[e]) continue;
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

// An entry with the first 16 bytes of its key, as two numbers that compare
// as those bytes do.
struct Head {
    std::uint64_t k0, k1;
    std::uint32_t entry;
};

// The heads in the order of k0: a radix sort, one byte of k0 a pass from the
// lowest, which passes over a byte that every head shares. It takes eight
// passes over the heads whatever their keys, where comparing them mispredicts
// a branch at nearly every step.
void sort_by_k0(std::vector<Head>& heads) {
    if (heads.empty()) return;
    constexpr int kBytes = 8;
    std::array<std::array<std::uint32_t, 256>, kBytes> count{};
    for (const Head& h : heads)
        for (int d = 0; d < kBytes; ++d) ++count[d][(h.k0 >> (8 * d)) & 0xFF];
    std::vector<Head> other(heads.size());
    for (int d = 0; d < kBytes; ++d) {
        std::array<std::uint32_t, 256>& start = count[d];
        if (start[(heads[0].k0 >> (8 * d)) & 0xFF] == heads.size()) continue;
        std::uint32_t sum = 0;
        for (std::uint32_t& c : start) sum += std::exchange(c, sum);
        for (const Head& h : heads) other[start[(h.k0 >> (8 * d)) & 0xFF]++] = h;
        heads.swap(other);
    }
}

// Each entry's rank among the distinct names of the entries; their number.
// The heads sorted on k0, then each run of one k0 on k1 and, where that is
// equal too, on the rest of the key.
template <std::size_t N>
std::vector<int> rank_names(const Keys<N>& keys, std::size_t n, int& ranks) {
    std::vector<Head> heads(n);
    for (std::size_t e = 0; e < n; ++e)
        heads[e] = {big_endian(keys[e]), big_endian(keys[e] + 8), static_cast<std::uint32_t>(e)};
    const auto compare = [&keys](const Head& a, const Head& b) {
        if (a.k0 != b.k0) return a.k0 < b.k0 ? -1 : 1;
        if (a.k1 != b.k1) return a.k1 < b.k1 ? -1 : 1;
        return std::memcmp(keys[a.entry] + 16, keys[b.entry] + 16, Keys<N>::kStride - 16);
    };
    sort_by_k0(heads);
    for (auto run = heads.begin(); run != heads.end();) {
        const auto end =
            std::find_if(run, heads.end(), [&run](const Head& h) { return h.k0 != run->k0; });
        std::sort(run, end, [&compare](const Head& a, const Head& b) { return compare(a, b) < 0; });
        run = end;
    }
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

sortname::sortname() : sortname(studptr, totalstud) {}

sortname::sortname(RecordFile& persons, int total)
    : file(persons), room(static_cast<std::size_t>(total > 0 ? total : 0)) {}

sortname::~sortname() = default;

void sortname::add(int refno) {
    added.push_back(refno);
    held.push_back(false);
    laid = false;
}

void sortname::add(int refno, const char* name) {
    constexpr std::size_t kStride = kKeyStride<kNameBytes>;
    keys.resize((added.size() + 1) * kStride, 0);
    fold_key<kNameBytes>(name, keys.data() + added.size() * kStride);
    added.push_back(refno);
    held.push_back(true);
    laid = false;
}

void sortname::reserve(std::size_t entries) {
    added.reserve(entries);
    held.reserve(entries);
    keys.reserve(entries * kKeyStride<kNameBytes>);
}

void sortname::lay() {
    if (laid) return;
    order.assign(std::max(room, added.size()), 0);
    insertion_order(Keys<kNameBytes>(persons(file), added, std::move(keys), held), added,
                    order.data());
    // The names handed over are dropped: a later order reads them again.
    keys = {};
    held.assign(added.size(), false);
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
    insertion_order(Keys<rec::kDirRecordSize>(directories(clsptr), records), records, order);
}

// Every directory's count in one pass over the person file: each slice of
// each record looked up once among the directory names, where running the
// listing's search for every name would read the file once per directory.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/core.hpp"
#include "text/case_fold.hpp"

namespace core {
namespace {

// A text of at most a slice's 22 bytes, folded, zero after its end, in the
// three words that hold it. Two texts are equal ignoring case exactly when
// their keys are equal, so a slice holds a name when the keys match.
struct Key {
    std::uint64_t w0, w1, w2;
    bool operator==(const Key& o) const { return ((w0 ^ o.w0) | (w1 ^ o.w1) | (w2 ^ o.w2)) == 0; }
};
constexpr std::size_t kKeyBytes = 3 * sizeof(std::uint64_t);
static_assert(kKeyBytes >= rec::kSliceLen);

// The eight bytes at p, the first one lowest, whatever the machine's order.
std::uint64_t load_low_first(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

// The bytes of w below its first zero byte kept, the others zeroed; all of
// w when it holds none. The lowest high bit of the zero test marks the first
// zero byte exactly.
std::uint64_t before_zero(std::uint64_t w) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x80 * kOnes;
    const std::uint64_t zero = (w - kOnes) & ~w & kHigh;
    return w & (((zero & (~zero + 1)) >> 7) - 1);
}

// The key of the slice at p, from the kKeyBytes there, whose first word with
// its bytes from the NUL on zeroed is w0: the bytes from its first NUL on and
// those past the slice are zeroed. Straight-line word operations, no branch:
// the slices of every record go through here.
[[gnu::always_inline]] inline Key slice_key(const char* p, std::uint64_t w0) {
    constexpr int kPast = static_cast<int>(kKeyBytes) - rec::kSliceLen;  // in the last word
    // A word after one that held the NUL is all past the text.
    const std::uint64_t w1 = before_zero(load_low_first(p + 8)) & -std::uint64_t{w0 >> 56 != 0};
    const std::uint64_t w2 =
        before_zero(load_low_first(p + 16) & (~std::uint64_t{0} >> (8 * kPast))) &
        -std::uint64_t{w1 >> 56 != 0};
    return {fold::upper8(w0), fold::upper8(w1), fold::upper8(w2)};
}

// The key of a name of at most a slice's bytes.
Key name_key(const std::string& name) {
    char bytes[kKeyBytes] = {};
    std::memcpy(bytes, name.data(), name.size());
    return slice_key(bytes, before_zero(load_low_first(bytes)));
}

// The distinct keys of the names, each with the slices that hold it, in an
// open-addressed table whose slot holds the key itself: a lookup reads one
// slot where it finds the key or an empty one.
class Tally {
public:
    // At most an eighth of the slots in use (8192 slots, 256 KiB, for 999
    // names): nearly every slice finds its key in the first slot it reads, so
    // that the probe loop's exit is rarely guessed wrong.
    explicit Tally(std::size_t names) {
        std::size_t size = 4;
        while (size < 8 * names + 2) size *= 2;
        slots_.resize(size);
        shift_ = 64 - __builtin_ctzll(size);
    }
    // The entry of key, made when it is new.
    std::size_t add(const Key& key) {
        const std::uint64_t bit = first_word_bit(key.w0);
        firsts_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        const std::size_t s = slot_of(key);
        slots_[s].key = key;
        slots_[s].used = 1;
        return s;
    }
    // False where a slice whose first word, its bytes from the NUL on zeroed,
    // is w0 holds none of the keys, told without folding it: most slices hold
    // no directory.
    bool may_hold(std::uint64_t w0) const {
        const std::uint64_t bit = first_word_bit(w0);
        return (firsts_[bit / 64] >> (bit % 64)) & 1;
    }
    void count(const Key& key) {
        Slot& slot = slots_[slot_of(key)];
        slot.hits += slot.used;
    }
    std::int32_t hits(std::size_t entry) const { return slots_[entry].hits; }

private:
    struct Slot {
        Key key{};
        std::int32_t hits = 0;
        std::int32_t used = 0;
    };

    // The slot that holds key, or the empty one where it would go.
    std::size_t slot_of(const Key& key) const {
        const std::uint64_t h = (key.w0 * 0x9E3779B97F4A7C15u) ^ (key.w1 * 0xC2B2AE3D27D4EB4Fu) ^
                                (key.w2 * 0x165667B19E3779F9u);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = (h ^ (h >> 29)) >> shift_;; s = (s + 1) & mask)
            if (!slots_[s].used || slots_[s].key == key) return s;
    }

    // Folding changes a byte's 0x20 bit only: a first word without those
    // bits is the same for every spelling of a text, folded or not.
    static std::uint64_t first_word_bit(std::uint64_t w0) {
        return ((w0 & ~fold::kCaseBits) * 0x9E3779B97F4A7C15u) >> (64 - kFirstBits);
    }
    static constexpr int kFirstBits = 16;

    std::vector<Slot> slots_;
    std::vector<std::uint64_t> firsts_ = std::vector<std::uint64_t>((1u << kFirstBits) / 64);
    int shift_ = 0;
};

constexpr int kAhead = 16;  // records

// The counts of the names among the slices of total records, the slices of
// record c at slices_of(c). With held_only, the pass stops once every name
// that a slice can hold is held: the counts then say only which are.
template <class SlicesOf>
std::vector<std::int32_t> count_names(const std::vector<std::string>& names, int total,
                                      bool held_only, SlicesOf slices_of) {
    constexpr std::size_t kNone = SIZE_MAX;
    constexpr int kHeldEvery = 512;  // records between looks at whether all are held
    Tally tally(names.size());
    std::vector<std::size_t> entry_of;
    for (const std::string& name : names)
        entry_of.push_back(name.size() > static_cast<std::size_t>(rec::kSliceLen)
                               ? kNone
                               : tally.add(name_key(name)));
    const auto all_held = [&] {
        return std::all_of(entry_of.begin(), entry_of.end(),
                           [&](std::size_t e) { return e == kNone || tally.hits(e) > 0; });
    };
    for (int c = 0; c < total; ++c) {
        if (held_only && c % kHeldEvery == 0 && all_held()) break;
        const char* slices = slices_of(c);
        for (int k = 0; k < rec::kSlices; ++k) {
            const char* slice = slices + rec::slice_offset(k);
            const std::uint64_t w0 = before_zero(load_low_first(slice));
            if (tally.may_hold(w0)) tally.count(slice_key(slice, w0));
        }
    }
    std::vector<std::int32_t> counts;
    for (std::size_t entry : entry_of) counts.push_back(entry == kNone ? 0 : tally.hits(entry));
    return counts;
}

// The slices and the bytes past the last one that its key reads.
constexpr std::size_t kSpan = rec::slice_offset(rec::kSlices - 1) + kKeyBytes;
static_assert(kSpan <= rec::kRecordSize);

}  // namespace

std::vector<std::int32_t> directory_counts(const Persons& persons,
                                           const std::vector<std::string>& names) {
    char copy[kSpan];
    return count_names(names, persons.total, false, [&](int c) {
        // The slices of a record ahead are fetched while these are looked up.
        for (long at : {0L, 64L, 128L, static_cast<long>(kSpan) - 1})
            persons.file.prefetch(rec::person_offset(c + kAhead) + at);
        const char* slices = persons.file.bytes(rec::person_offset(c), kSpan);
        if (slices) return slices;
        persons.file.seek(rec::person_offset(c));
        persons.file.read(copy);
        return static_cast<const char*>(copy);
    });
}

std::vector<bool> directories_held(std::string_view records,
                                   const std::vector<std::string>& names) {
    const int total = static_cast<int>(records.size() / rec::kRecordSize);
    const std::vector<std::int32_t> counts = count_names(names, total, true, [&](int c) {
        return records.data() + static_cast<std::size_t>(c) * rec::kRecordSize;
    });
    std::vector<bool> held;
    for (std::int32_t n : counts) held.push_back(n > 0);
    return held;
}

}  // namespace core

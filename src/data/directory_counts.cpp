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
#include "text/byte_words.hpp"
#include "text/case_fold.hpp"

namespace core {
namespace {

constexpr std::size_t kSliceWords = 3;  // a slice's bytes and two past them
constexpr std::size_t kSliceReadBytes = kSliceWords * sizeof(std::uint64_t);
static_assert(kSliceReadBytes >= rec::kSliceLen);

using bytewise::before_zero, bytewise::load_low_first;

// A name as a slice that holds it shows it, ignoring case: the slice's words
// masked by care equal want. Care keeps the name's bytes and the NUL that ends
// it in the slice (a name of 22 bytes fills the slice and has none there), and
// in a letter all but the case bit, so that 'a' and 'A' both give 'A'. The
// slice is neither folded nor cut at its NUL: three ANDs and a compare.
struct Pattern {
    std::uint64_t want[kSliceWords] = {};
    std::uint64_t care[kSliceWords] = {};

    explicit Pattern(const std::string& name) {
        // The text of a name ends at a NUL in it, as the listing's compare ends.
        const std::size_t length = std::min(name.find('\0'), name.size());
        const auto put = [](std::uint64_t* words, std::size_t at, int byte) {
            words[at / 8] |= static_cast<std::uint64_t>(byte) << (8 * (at % 8));
        };
        for (std::size_t i = 0; i < length; ++i) {
            const int folded = fold::upper(static_cast<unsigned char>(name[i]));
            put(want, i, folded);
            put(care, i, folded == fold::lower(folded) ? 0xFF : 0xFF & ~0x20);
        }
        if (length < static_cast<std::size_t>(rec::kSliceLen)) put(care, length, 0xFF);
    }
    // Whether the slice at p, whose first word is w0, holds the name.
    bool held_by(const char* p, std::uint64_t w0) const {
        return (((w0 & care[0]) ^ want[0]) | ((load_low_first(p + 8) & care[1]) ^ want[1]) |
                ((load_low_first(p + 16) & care[2]) ^ want[2])) == 0;
    }
    bool operator==(const Pattern&) const = default;
};

// The distinct patterns of the names with the slices that hold each, found
// by a slice's first word: a table of buckets, each the first of a chain of
// the patterns whose first words fall there. Most slices hold no directory
// and meet an empty bucket; one that holds a name nearly always meets it
// first, as its only pattern.
class Tally {
public:
    // Eight buckets for each name a directory file can hold (16 KiB): nearly
    // every slice that holds a name finds it alone in its bucket. A size fixed
    // when compiling makes the bucket's shift a constant.
    explicit Tally(std::size_t names) : heads_(std::size_t{1} << kBucketBits, kEnd) {
        entries_.reserve(names);
    }
    // The entry of the name's pattern, made when it is new.
    std::size_t add(const std::string& name) {
        const Pattern pattern(name);
        std::uint16_t& head = heads_[bucket_of(pattern.want[0])];
        for (std::uint16_t e = head; e != kEnd; e = entries_[e].next)
            if (entries_[e].pattern == pattern) return e;
        entries_.push_back({pattern, 0, head});
        head = static_cast<std::uint16_t>(entries_.size() - 1);
        return head;
    }
    // Counts the slice at p for the pattern it holds, if any. Two patterns
    // cannot both be held: a slice holds one text.
    void count(const char* p) {
        const std::uint64_t w0 = load_low_first(p);
        for (std::uint16_t e = heads_[bucket_of(before_zero(w0))]; e != kEnd;
             e = entries_[e].next) {
            Entry& entry = entries_[e];
            if (entry.pattern.held_by(p, w0)) {
                ++entry.hits;
                return;
            }
        }
    }
    std::int32_t hits(std::size_t entry) const { return entries_[entry].hits; }

private:
    static constexpr int kBucketBits = 13;
    static_assert((1 << kBucketBits) >= 8 * rec::kMaxDirectories);
    static constexpr std::uint16_t kEnd = UINT16_MAX;
    static_assert(rec::kMaxDirectories < kEnd);

    struct alignas(64) Entry {
        Pattern pattern;
        std::int32_t hits;
        std::uint16_t next;
    };

    // A first word with its bytes from the NUL on zeroed, its case bits
    // dropped: the same for every spelling of a text, folded or not, as
    // folding changes a byte's case bit only.
    static std::size_t bucket_of(std::uint64_t w0) {
        return ((w0 & ~fold::kCaseBits) * 0x9E3779B97F4A7C15u) >> (64 - kBucketBits);
    }

    std::vector<std::uint16_t> heads_;
    std::vector<Entry> entries_;
};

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
        entry_of.push_back(
            name.size() > static_cast<std::size_t>(rec::kSliceLen) ? kNone : tally.add(name));
    const auto all_held = [&] {
        return std::all_of(entry_of.begin(), entry_of.end(),
                           [&](std::size_t e) { return e == kNone || tally.hits(e) > 0; });
    };
    for (int c = 0; c < total; ++c) {
        if (held_only && c % kHeldEvery == 0 && all_held()) break;
        const char* slices = slices_of(c);
        // Unrolled, each slice has a branch of its own, which learns whether
        // that slice of a record usually holds a directory.
#pragma GCC unroll 7
        for (int k = 0; k < rec::kSlices; ++k) tally.count(slices + rec::slice_offset(k));
    }
    std::vector<std::int32_t> counts;
    for (std::size_t entry : entry_of) counts.push_back(entry == kNone ? 0 : tally.hits(entry));
    return counts;
}

// The slices and the bytes past the last one that its words read.
constexpr std::size_t kSpan = rec::slice_offset(rec::kSlices - 1) + kSliceReadBytes;
static_assert(kSpan <= rec::kRecordSize);

}  // namespace

std::vector<std::int32_t> directory_counts(const Persons& persons,
                                           const std::vector<std::string>& names) {
    char copy[kSpan];
    return count_names(names, persons.total, false, [&](int c) {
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

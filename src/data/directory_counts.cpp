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
    static constexpr std::uint16_t kEnd = UINT16_MAX;
    // The entry of the pattern the slice at p holds; kEnd when none does. Two
    // patterns cannot both be held: a slice holds one text.
    std::uint16_t holder(const char* p) const {
        const std::uint64_t w0 = load_low_first(p);
        for (std::uint16_t e = heads_[bucket_of(before_zero(w0))]; e != kEnd; e = entries_[e].next)
            if (entries_[e].pattern.held_by(p, w0)) return e;
        return kEnd;
    }
    // Counts the slice at p for the pattern it holds, if any.
    void count(const char* p) {
        if (const std::uint16_t e = holder(p); e != kEnd) ++entries_[e].hits;
    }
    std::int32_t hits(std::size_t entry) const { return entries_[entry].hits; }
    // Takes the entry out of its bucket's chain: no slice is held by it again.
    void drop(std::uint16_t entry) {
        std::uint16_t* link = &heads_[bucket_of(entries_[entry].pattern.want[0])];
        while (*link != entry) link = &entries_[*link].next;
        *link = entries_[entry].next;
    }
    std::size_t size() const { return entries_.size(); }

private:
    static constexpr int kBucketBits = 13;
    static_assert((1 << kBucketBits) >= 8 * rec::kMaxDirectories);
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

constexpr std::size_t kNone = SIZE_MAX;

// The tally of the names' patterns, and the entry of each name; kNone for
// one longer than a slice, which no slice holds.
struct NamesTally {
    Tally tally;
    std::vector<std::size_t> entry_of;
    explicit NamesTally(const std::vector<std::string>& names) : tally(names.size()) {
        for (const std::string& name : names)
            entry_of.push_back(
                name.size() > static_cast<std::size_t>(rec::kSliceLen) ? kNone : tally.add(name));
    }
};

// The counts of the names among the slices of total records, the slices of
// record c at slices_of(c).
template <class SlicesOf>
std::vector<std::int32_t> count_names(const std::vector<std::string>& names, int total,
                                      SlicesOf slices_of) {
    NamesTally names_tally(names);
    Tally& tally = names_tally.tally;
    for (int c = 0; c < total; ++c) {
        const char* slices = slices_of(c);
        // Unrolled, each slice has a branch of its own, which learns whether
        // that slice of a record usually holds a directory.
#pragma GCC unroll 7
        for (int k = 0; k < rec::kSlices; ++k) tally.count(slices + rec::slice_offset(k));
    }
    std::vector<std::int32_t> counts;
    for (std::size_t entry : names_tally.entry_of)
        counts.push_back(entry == kNone ? 0 : tally.hits(entry));
    return counts;
}

// The slices and the bytes past the last one that its words read.
constexpr std::size_t kSpan = rec::slice_offset(rec::kSlices - 1) + kSliceReadBytes;
static_assert(kSpan <= rec::kRecordSize);

}  // namespace

std::vector<std::int32_t> directory_counts(const Persons& persons,
                                           const std::vector<std::string>& names) {
    char copy[kSpan];
    return count_names(names, persons.total, [&](int c) {
        const char* slices = persons.file.bytes(rec::person_offset(c), kSpan);
        if (slices) return slices;
        persons.file.seek(rec::person_offset(c));
        persons.file.read(copy);
        return static_cast<const char*>(copy);
    });
}

// The tally of the names with the patterns found so far dropped from it, so
// that most slices meet an empty bucket.
struct HeldNames::Search : NamesTally {
    std::vector<bool> found;  // of each entry
    std::size_t left;         // entries not found
    explicit Search(const std::vector<std::string>& names)
        : NamesTally(names), found(tally.size(), false), left(tally.size()) {}
};

HeldNames::HeldNames(const std::vector<std::string>& names)
    : search_(std::make_unique<Search>(names)) {}
HeldNames::~HeldNames() = default;

void HeldNames::look_in(std::string_view records) {
    Search& s = *search_;
    const char* const end = records.data() + records.size() / rec::kRecordSize * rec::kRecordSize;
    for (const char* slices = records.data(); slices != end && s.left; slices += rec::kRecordSize) {
#pragma GCC unroll 7
        for (int k = 0; k < rec::kSlices; ++k) {
            const std::uint16_t e = s.tally.holder(slices + rec::slice_offset(k));
            if (e == Tally::kEnd) continue;
            s.found[e] = true;
            s.tally.drop(e);
            --s.left;
        }
    }
}

std::vector<bool> HeldNames::held() const {
    std::vector<bool> held;
    for (const std::size_t e : search_->entry_of) held.push_back(e != kNone && search_->found[e]);
    return held;
}

}  // namespace core

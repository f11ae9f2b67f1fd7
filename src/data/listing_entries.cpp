// The listing's search: which persons hold the directory name in which slice,
// the entries of the report in person-name order, and what a row shows.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "data/beside.hpp"
#include "data/core.hpp"
#include "data/listing_order.hpp"
#include "data/meeting_parts.hpp"
#include "data/sortname.hpp"
#include "text/byte_words.hpp"
#include "text/case_fold.hpp"

namespace {

using listing::Found;
using listing::Ordering;

constexpr int kAhead = 16;  // records

// Whether a slice of wlen bytes holds word1, ignoring case, as
// stricmp(word1, SIZE_MAX, slice, wlen) == 0 says: the slice's first
// strlen(word1) + 1 bytes (at most wlen) equal word1 and its NUL, folded.
// Those bytes are compared eight at a time against word1 folded once; a
// slice is read in whole words of eight bytes, the bytes past the compared
// ones masked off.
class SliceMatch {
public:
    SliceMatch(const char* word1, int wlen) {
        const std::size_t len = std::strlen(word1);
        const std::size_t n = std::min<std::size_t>(
            static_cast<std::size_t>(std::clamp(wlen, 0, kMaxBytes)), len + 1);
        // A word longer than the slice never fits in it.
        matchable_ = n >= len;
        words_ = (n + 7) / 8;
        char key[kMaxBytes + 7] = {};
        char mask[kMaxBytes + 7] = {};
        for (std::size_t i = 0; i < n; ++i) {
            key[i] = i < len ? word1[i] : '\0';
            mask[i] = '\xFF';
        }
        for (std::size_t w = 0; w < words_; ++w) {
            key_[w] = fold::upper8(bytewise::load_low_first(key + 8 * w));
            mask_[w] = bytewise::load_low_first(mask + 8 * w);
        }
        first_ = mask_[0] & ~fold::kCaseBits;
    }

    // The bytes of a slice it reads.
    std::size_t bytes() const { return 8 * words_; }
    // Whether any slice can hold the word.
    bool matchable() const { return matchable_; }
    bool operator()(const char* slice) const {
        if (!matchable_ || !may_hold(slice)) return false;
        for (std::size_t w = 0; w < words_; ++w)
            if ((fold::upper8(bytewise::load_low_first(slice + 8 * w)) ^ key_[w]) & mask_[w])
                return false;
        return true;
    }
    // The slices of a record, bit k for slice k, that may hold the word and
    // need the whole comparison: one test for all seven, with no branch.
    unsigned candidates(const char* slices) const {
        unsigned may = 0;
        for (int k = 0; k < rec::kSlices; ++k)
            may |= static_cast<unsigned>(may_hold(slices + rec::slice_offset(k))) << k;
        return may;
    }

private:
    // Folding changes a byte's 0x20 bit only, so a slice whose first word
    // differs from the word's in any other bit holds something else: most
    // slices are told apart without folding them.
    bool may_hold(const char* slice) const {
        return ((bytewise::load_low_first(slice) ^ key_[0]) & first_) == 0;
    }

    static constexpr int kMaxBytes = 40;
    bool matchable_;
    std::size_t words_;
    std::uint64_t key_[(kMaxBytes + 7) / 8] = {};
    std::uint64_t mask_[(kMaxBytes + 7) / 8] = {};
    std::uint64_t first_;  // the bits of the first word that folding keeps
};

// The slices and the bytes the matcher reads past the last one.
constexpr std::size_t kSpan = rec::slice_offset(rec::kSlices) + 8;

// The records from 0 whose slices the file holds whole, at most persons.total.
int records_held(const core::Persons& persons) {
    constexpr std::size_t kFirst = rec::kHeaderSize + kSpan;
    const std::size_t size = persons.file.size();
    if (persons.total <= 0 || size < kFirst) return 0;
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(persons.total),
                                                  (size - kFirst) / rec::kRecordSize + 1));
}

// Person record c into found where it holds the word in a slice. A record
// past those held is read through the file's position.
void scan_record(const core::Persons& persons, const SliceMatch& match, int c, int ahead,
                 Found& found) {
    // The slices of a record ahead are fetched while these are compared.
    if (const char* next = persons.file.bytes(rec::person_offset(ahead), kSpan))
        for (std::size_t at : {std::size_t{0}, std::size_t{64}, std::size_t{128}, kSpan - 1})
            __builtin_prefetch(next + at);
    char copy[kSpan];
    const char* slices = persons.file.bytes(rec::person_offset(c), kSpan);
    if (!slices) {
        persons.file.seek(rec::person_offset(c));
        persons.file.read(copy);
        slices = copy;
    }
    unsigned held = 0;
    for (unsigned may = match.candidates(slices); may; may &= may - 1) {
        const int k = std::countr_zero(may);
        if (match(slices + rec::slice_offset(k))) held |= 1u << k;
    }
    if (!held) return;
    found.refnos.push_back(c);
    found.keys.push_back(fold_key<sortname::kNameBytes>(slices + rec::kFields[rec::NAME].offset));
    found.slices.push_back(static_cast<std::uint8_t>(held));
    found.any_slices |= held;
}

// The records that one side of scans takes into found, in record order, and
// found's persons into name order. The front takes no record past those held,
// which only the back reads, through the file's position. The back scans each
// chunk from its end and turns what it found round at the end.
void scan(const core::Persons& persons, const SliceMatch& match, core::MeetingParts& scans,
          bool front, int total, Found& found) {
    // At most every record matches: the vectors never move while they grow.
    const auto most = static_cast<std::size_t>(std::max(total, 0));
    found.refnos.reserve(most);
    found.keys.reserve(most);
    found.slices.reserve(most);
    for (auto [first, end] = scans.take(front); first < end;
         std::tie(first, end) = scans.take(front)) {
        if (front)
            for (int c = first; c < end; ++c) scan_record(persons, match, c, c + kAhead, found);
        else
            for (int c = end; c-- > first;) scan_record(persons, match, c, c - kAhead, found);
    }
    if (!front) {
        std::reverse(found.refnos.begin(), found.refnos.end());
        std::reverse(found.keys.begin(), found.keys.end());
        std::reverse(found.slices.begin(), found.slices.end());
    }
    found.sorted = key_order<sortname::kNameBytes>(found.keys);
    found.sorted_refnos.resize(found.sorted.size());
    found.sorted_entries.resize(found.sorted.size());
    for (std::size_t at = 0; at < found.sorted.size(); ++at) {
        const std::uint32_t p = found.sorted[at].at;
        found.sorted_refnos[at] = found.refnos[p];
        found.sorted_entries[at] = static_cast<std::uint8_t>(std::popcount(found.slices[p]));
    }
}

// Below this many records held a second half, and its thread, cost more
// than they save.
constexpr int kSplitRecords = 8192;

}  // namespace

namespace core {

int slice_matches(const Persons& persons, long offset, const char* word, int wlen, int* refno) {
    const SliceMatch match(word, wlen);
    char word2[40];  // at most SliceMatch's bytes()
    int total = 0;
    for (int c = 0; c < persons.total; ++c) {
        persons.file.seek(rec::person_offset(c) + offset);
        persons.file.read(word2, match.bytes());
        if (match(word2)) refno[total++] = c;
    }
    return total;
}

// One pass over the file: each record's seven slices read at once, the
// slices that hold the word kept per person; then into the order binary
// insertion gives, as seven searches one after the other would add them to
// the name order, slice by slice. The name of a person who matches lies in
// the bytes read: its key is folded there, once for all the person's slices,
// and the order need not read it again. A big file is scanned, and its
// persons put in name order, in two parts, at once where a second processor
// is there, each into its own Found: the front one from record 0, the back
// one from the last record, until they meet.
std::vector<int> listing_entries(const Persons& persons, const char* cls) {
    const SliceMatch match(cls, rec::kSliceLen);
    if (!match.matchable()) return {};
    const int held = records_held(persons);
    std::array<Found, 2> found;
    core::MeetingParts scans(persons.total, held);
    const auto back = [&] {
        scan(persons, match, scans, false, persons.total, found[1]);
    };
    Beside second;
    if (held >= kSplitRecords)
        second.start(back);
    else
        back();

    scan(persons, match, scans, true, persons.total, found[0]);

    second.join();

    Ordering ordering(found);
    ordering.merge();
    return ordering.lay();
}

std::size_t read_shown(const Persons& persons, int r, long offset, int len, char* string) {
    const int n = std::clamp(len + 1, 0, kShownRoom);
    persons.file.seek(rec::person_offset(r) + offset);
    persons.file.read(string, static_cast<std::size_t>(n));
    return static_cast<std::size_t>(n);
}

}  // namespace core

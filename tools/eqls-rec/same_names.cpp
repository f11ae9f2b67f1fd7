#include "same_names.hpp"

#include <bit>

#include "data/layout.hpp"
#include "text/byte_words.hpp"
#include "text/case_fold.hpp"

namespace rectool {
namespace {

constexpr int kNameRoom = rec::kFields[rec::NAME].room;
constexpr int kWords = (kNameRoom + 7) / 8;
// A person's number, one more, in the low half of a slot.
static_assert(rec::kMaxPersons < 0xFFFF);
static_assert(rec::kFields[rec::NAME].offset + 8 * kWords <= rec::kRecordSize);

// A name as words of eight bytes, folded as the lookup compares them, the
// bytes past its room zero. In a record the bytes after a value are zeros,
// so two names are the same exactly when their words are.
struct FoldedName {
    std::uint64_t words[kWords];
};

FoldedName folded_name(std::string_view records, int person) {
    const char* at = records.data() + rec::kRecordSize * person + rec::kFields[rec::NAME].offset;
    FoldedName name;
    for (int w = 0; w < kWords; ++w) {
        std::uint64_t word = bytewise::load_low_first(at + 8 * w);
        const int past_room = 8 * (w + 1) - kNameRoom;
        if (past_room > 0) word &= ~std::uint64_t{0} >> (8 * past_room);
        name.words[w] = fold::upper8(word);
    }
    return name;
}

bool same(const FoldedName& a, const FoldedName& b) {
    for (int w = 0; w < kWords; ++w)
        if (a.words[w] != b.words[w]) return false;
    return true;
}

std::uint64_t hash_of(const FoldedName& name) {
    std::uint64_t h = 0;
    for (const std::uint64_t word : name.words) {
        h = (h ^ word) * 0x9E3779B97F4A7C15u;
        h ^= h >> 29;
    }
    return h;
}

}  // namespace

SameNames::SameNames(std::size_t most) : slots_(std::bit_ceil(2 * most + 1), 0), chains_(most) {}

void SameNames::add(std::string_view records, int person) {
    const FoldedName name = folded_name(records, person);
    if (name.words[0] == 0) return;  // an empty name
    const std::uint64_t hash = hash_of(name);
    const auto tag = static_cast<std::uint32_t>(hash >> 48 << 16);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        const std::uint32_t slot = slots_[s];
        if (slot == 0) {
            slots_[s] = tag | static_cast<std::uint32_t>(person + 1);
            return;
        }
        const int holder = static_cast<int>(slot & 0xFFFF) - 1;
        if ((slot ^ tag) >> 16 == 0 && same(folded_name(records, holder), name)) {
            chains_.add(holder, person);
            return;
        }
    }
}

}  // namespace rectool

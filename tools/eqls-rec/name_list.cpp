/*
 * Collects directory names in the order first seen and sends those that do not suit to the
 * refusals. A name is folded into a NameKey, which SeenNames looks up and stores in one step, so
 * that names differing only in letter case meet in one slot. Only a name that is new there, and
 * within the limit, joins the list that take() hands over.
 */
#include "name_list.hpp"

#include "text/byte_words.hpp"
#include "text/case_fold.hpp"

namespace rectool {

namespace {

constexpr std::size_t kWords = std::size(NameKey{}.words);

// The word of name's bytes from byte 8 * w on, the first byte lowest, zeros
// past its end; a name that goes on past the word is read a word at once,
// and the rest of one that ends in it from its last eight bytes (never from
// past its end, nor through a copy in memory, which a load of the next
// instant could not take straight from the stores).
std::uint64_t name_word(std::string_view name, std::size_t w) {
    const std::size_t from = 8 * w;
    if (from >= name.size()) return 0;
    if (from + 8 <= name.size()) return bytewise::load_low_first(name.data() + from);
    const std::size_t n = name.size() - from;
    // For a name of 10 bytes and w = 1, n is 2: the load covers bytes 2 to 9, and the shift by 48
    // leaves bytes 8 and 9 lowest.
    if (name.size() >= 8)
        return bytewise::load_low_first(name.data() + name.size() - 8) >> (64 - 8 * n);
    // Only a name under 8 bytes gets here, so w is 0 and the index needs no offset.
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < n; ++i)
        word |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
    return word;
}

}  // namespace

NameKey name_key(std::string_view name) {
    NameKey key;
    for (std::size_t w = 0; w < kWords; ++w) key.words[w] = fold::upper8(name_word(name, w));
    key.size = static_cast<int>(name.size());
    return key;
}

int SeenNames::insert(const NameKey& key, int line) {
    // The mask works as a remainder because the size is a power of two: 1024, then doubled.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash_of(key) & mask;; s = (s + 1) & mask) {
        Slot& slot = slots_[s];
        if (slot.key.size == 0) {
            slot = {key, line};
            // Kept at most half full, the table has an empty slot to end every probe; the 513th
            // name doubles the first 1024. After grow(), slot refers to freed memory.
            if (2 * ++held_ > slots_.size()) grow();
            return 0;
        }
        if (slot.key.size == key.size && slot.key.words[0] == key.words[0] &&
            slot.key.words[1] == key.words[1] && slot.key.words[2] == key.words[2])
            return slot.line;
    }
}

std::size_t SeenNames::hash_of(const NameKey& key) {
    std::uint64_t h = static_cast<std::uint64_t>(key.size);
    for (const std::uint64_t word : key.words) {
        h = (h ^ word) * 0x9E3779B97F4A7C15u;
        // Brings high bits down, as the mask keeps only the low ones.
        h ^= h >> 29;
    }
    return static_cast<std::size_t>(h);
}

void SeenNames::grow() {
    std::vector<Slot> held(2 * slots_.size(), Slot{});
    held.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : held) {
        if (slot.key.size == 0) continue;
        // Held keys all differ, so the first empty slot will do without comparing.
        std::size_t s = hash_of(slot.key) & mask;
        while (slots_[s].key.size != 0) s = (s + 1) & mask;
        slots_[s] = slot;
    }
}

void NameList::add(std::string_view name, int line, std::string_view field, int order) {
    // Checked before name_key(), whose words have no room for a longer name.
    if (name.size() > static_cast<std::size_t>(rec::kDirNameMax))
        return refuse(name, line, field, order);
    add(name, name_key(name), line, field, order);
}

void NameList::add(std::string_view name, const NameKey& key, int line, std::string_view field,
                   int order) {
    // The name must not be empty: back() needs a byte, and size 0 marks an empty slot.
    if (name.back() == ' ') return refuse(name, line, field, order);
    if (const int earlier = seen_.insert(key, line)) {
        if (!merge_case_) {
            refusals_.add(path_, line, field,
                          "same name as line " + std::to_string(earlier) + ", letter case aside",
                          order, "same name");
        }
    } else if (names_.size() < static_cast<std::size_t>(rec::kMaxDirectories)) {
        names_.emplace_back(name);
    } else if (!over_) {
        // Told once; later names still enter seen_, so repeats among them are found.
        over_ = true;
        refusals_.add(path_, line, field,
                      "more than " + std::to_string(rec::kMaxDirectories) + " directories", order);
    }
}

void NameList::refuse(std::string_view name, int line, std::string_view field, int order) {
    if (name.size() > static_cast<std::size_t>(rec::kDirNameMax))
        return refusals_.add(path_, line, field,
                             std::to_string(name.size()) +
                                 " characters; a directory name takes at most " +
                                 std::to_string(rec::kDirNameMax),
                             order, "too long");
    refusals_.add(path_, line, field,
                  "ends in a blank, which the directory field drops, so it could never be chosen",
                  order);
}

}  // namespace rectool

// Every directory's count in one pass over the person file: each slice of
// each record looked up once among the directory names, where running the
// listing's search for every name would read the file once per directory.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/core.hpp"
#include "text/case_fold.hpp"

namespace core {
namespace {

// A text of at most a slice's 22 bytes, folded, zero after its end, in the
// three words that hold it. Two texts are equal ignoring case exactly when
// their keys are equal, so a slice holds a name when the keys match.
struct Key {
    std::array<std::uint64_t, 3> w{};
    bool operator==(const Key&) const = default;
};
static_assert(sizeof(Key) >= rec::kSliceLen);

Key key_of(const char* text, std::size_t len) {
    char bytes[sizeof(Key)] = {};
    std::memcpy(bytes, text, len);
    Key key;
    std::memcpy(key.w.data(), bytes, sizeof bytes);
    for (std::uint64_t& w : key.w) w = fold::upper8(w);
    return key;
}

// The distinct keys of the names, each with the slices that hold it.
class Tally {
public:
    // At most half the slots in use keeps the probes short.
    explicit Tally(std::size_t names) {
        std::size_t size = 4;
        while (size < 2 * names + 2) size *= 2;
        slots_.assign(size, -1);
        shift_ = 64 - __builtin_ctzll(size);
    }
    // The entry of key, made when it is new.
    int add(const Key& key) {
        const std::size_t s = slot_of(key);
        if (slots_[s] < 0) {
            slots_[s] = static_cast<int>(keys_.size());
            keys_.push_back(key);
            hits_.push_back(0);
        }
        return slots_[s];
    }
    void count(const Key& key) {
        const int entry = slots_[slot_of(key)];
        if (entry >= 0) ++hits_[static_cast<std::size_t>(entry)];
    }
    std::int32_t hits(int entry) const { return hits_[static_cast<std::size_t>(entry)]; }

private:
    // The slot that holds key, or the empty one where it would go.
    std::size_t slot_of(const Key& key) const {
        const std::uint64_t h = (key.w[0] * 0x9E3779B97F4A7C15u) ^
                                (key.w[1] * 0xC2B2AE3D27D4EB4Fu) ^ (key.w[2] * 0x165667B19E3779F9u);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = (h ^ (h >> 29)) >> shift_;; s = (s + 1) & mask) {
            const int entry = slots_[s];
            if (entry < 0 || keys_[static_cast<std::size_t>(entry)] == key) return s;
        }
    }

    std::vector<int> slots_;
    int shift_ = 0;
    std::vector<Key> keys_;
    std::vector<std::int32_t> hits_;
};

constexpr int kAhead = 16;  // records

}  // namespace

std::vector<std::int32_t> directory_counts(const Persons& persons,
                                           const std::vector<std::string>& names) {
    constexpr int kNone = -1;
    Tally tally(names.size());
    std::vector<int> entry_of;
    for (const std::string& name : names)
        entry_of.push_back(name.size() > static_cast<std::size_t>(rec::kSliceLen)
                               ? kNone
                               : tally.add(key_of(name.data(), name.size())));
    constexpr std::size_t kSpan = rec::slice_offset(rec::kSlices);
    char copy[kSpan];
    for (int c = 0; c < persons.total; ++c) {
        persons.file.prefetch(rec::person_offset(c + kAhead));
        persons.file.prefetch(rec::person_offset(c + kAhead) + kSpan - 1);
        const char* slices = persons.file.bytes(rec::person_offset(c), kSpan);
        if (!slices) {
            persons.file.seek(rec::person_offset(c));
            persons.file.read(copy);
            slices = copy;
        }
        for (int k = 0; k < rec::kSlices; ++k) {
            const char* slice = slices + rec::slice_offset(k);
            const void* nul = std::memchr(slice, '\0', rec::kSliceLen);
            const std::size_t len =
                nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - slice)
                    : static_cast<std::size_t>(rec::kSliceLen);
            tally.count(key_of(slice, len));
        }
    }
    std::vector<std::int32_t> counts;
    for (int entry : entry_of) counts.push_back(entry == kNone ? 0 : tally.hits(entry));
    return counts;
}

}  // namespace core

// The listing's search: which persons hold the directory name in which slice,
// and the entries of the report in person-name order.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common.hpp"
#include "data/case_fold.hpp"
#include "data/layout.hpp"
#include "data/sortname.hpp"
#include "data/stricmp.hpp"
#include "features/listing.hpp"

namespace {

constexpr int kAhead = 16;  // records

// Whether a slice of wlen bytes holds word1, ignoring case. A slice equals
// word1 when its first strlen(word1) + 1 bytes do, so no more of it is
// looked at; most slices differ in their first letter already.
class SliceMatch {
public:
    SliceMatch(const char* word1, int wlen)
        : word1_(word1),
          n_(std::min<std::size_t>(static_cast<std::size_t>(std::clamp(wlen, 0, 40)),
                                   std::strlen(word1) + 1)),
          upper_(static_cast<char>(fold::upper(static_cast<unsigned char>(word1[0])))),
          lower_(static_cast<char>(fold::lower(static_cast<unsigned char>(upper_)))) {}

    // The bytes of a slice that decide.
    std::size_t bytes() const { return n_; }
    bool operator()(const char* slice) const {
        if (n_ == 0) return word1_[0] == '\0';
        return (slice[0] == upper_ || slice[0] == lower_) &&
               stricmp(word1_, SIZE_MAX, slice, n_) == 0;
    }

private:
    const char* word1_;
    std::size_t n_;
    char upper_;
    char lower_;
};

}  // namespace

int srchWord(long offset, const char* word1, char wlen, int* refno) {
    const SliceMatch match(word1, wlen);
    char word2[40];
    int total = 0;
    for (int c = 0; c < totalstud; ++c) {
        studptr.seek(rec::person_offset(c) + offset);
        studptr.read(word2, match.bytes());
        if (match(word2)) refno[total++] = c;
    }
    return total;
}

// One pass over the file: each record's seven slices read at once, the
// matches kept per slice; then slice by slice into the name order, as seven
// searches one after the other would add them. The name of a person who
// matches lies in the bytes read: it is kept for the order, which then need
// not read it again.
std::vector<int> listing_entries(const char* cls) {
    constexpr std::size_t kName = sortname::kNameBytes;
    const SliceMatch match(cls, rec::kSliceLen);
    struct Match {
        int refno;
        std::size_t name;  // where in names
    };
    std::array<std::vector<Match>, rec::kSlices> matches;
    std::vector<char> names;
    char slices[rec::slice_offset(rec::kSlices)];
    for (int c = 0; c < totalstud; ++c) {
        // The slices of a record ahead are fetched while these are compared.
        for (long at : {0L, 64L, 128L, static_cast<long>(sizeof slices) - 1})
            studptr.prefetch(rec::person_offset(c + kAhead) + at);
        studptr.seek(rec::person_offset(c));
        studptr.read(slices);
        bool named = false;
        for (int k = 0; k < rec::kSlices; ++k) {
            if (!match(slices + rec::slice_offset(k))) continue;
            if (!named) {
                const char* name = slices + rec::kFields[rec::NAME].offset;
                names.insert(names.end(), name, name + kName);
                named = true;
            }
            matches[static_cast<std::size_t>(k)].push_back({c, names.size() - kName});
        }
    }
    sortname clsstud;
    std::size_t sumall = 0;
    for (const std::vector<Match>& slice : matches) {
        for (const Match& m : slice) clsstud.add(m.refno, names.data() + m.name);
        sumall += slice.size();
    }
    const int* order = clsstud.getarray();
    return std::vector<int>(order, order + sumall);
}

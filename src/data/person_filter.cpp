/*
 * Finds the persons that meet every given condition in one pass over the person file. The
 * conditions are first copied, put into a cheap-to-test form and sorted by cost, and the span of
 * record bytes they touch is worked out so that it can be fetched ahead. Each record is then
 * tested in place, or in a local copy when the file cannot hand out its bytes, and the matches are
 * collected in record order. Only at the end are they put into the name browser's order.
 */
#include "data/person_filter.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "data/pick_order.hpp"
#include "data/stricmp.hpp"
#include "text/case_fold.hpp"
#include "text/cp437_text.hpp"

namespace core {
namespace {

constexpr int kAhead = 16;  // records
constexpr long kLine = 64;  // bytes the processor fetches at once

// A field's text: its bytes up to the NUL, never past its room.
std::string_view text_of(const char* record, rec::FieldId id) {
    const rec::Field& f = rec::kFields[id];
    const char* at = record + f.offset;
    const void* nul = std::memchr(at, '\0', static_cast<std::size_t>(f.room));
    return {at, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - at)
                    : static_cast<std::size_t>(f.room)};
}

// Tests only the start of text, which must be at least as long as folded. Only text is folded
// here, so folded must have been folded beforehand.
bool equal_folded(std::string_view text, std::string_view folded) {
    for (std::size_t i = 0; i < folded.size(); ++i)
        if (fold::upper(static_cast<unsigned char>(text[i])) !=
            static_cast<unsigned char>(folded[i]))
            return false;
    return true;
}

// An empty search text is found in any field, even an empty one.
bool contains(std::string_view text, std::string_view folded) {
    if (folded.size() > text.size()) return false;
    for (std::size_t at = 0; at + folded.size() <= text.size(); ++at)
        if (equal_folded(text.substr(at), folded)) return true;
    return false;
}

// The value needs no folding beforehand, as stricmp ignores case itself.
bool equals(std::string_view text, const std::string& value) {
    return stricmp(text.data(), text.size(), value.data(), value.size()) == 0;
}

// The number a field holds: digits only, blanks before and after them aside.
bool number_of(std::string_view text, std::int64_t& value) {
    // An empty or all-blank field is no number, so it lies in no range, not even one starting at
    // 0.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    // More digits than any field's room holds cannot come from a record.
    if (text.size() > 18) return false;
    // Eighteen digits stay below 10^18, so this cannot overflow 64 bits. A sign or an inner blank
    // fails: " 42 " gives 42, "4 2" nothing.
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// One hit is enough: any field with any text or range. A condition without fields, or without the
// values its kind needs, therefore holds for nobody. Filed is answered first because it reads
// slices from the start of the record and ignores fields.
bool holds(const char* record, const Condition& c) {
    if (c.kind == Condition::Filed) {
        for (int k = 0; k < rec::kSlices; ++k)
            for (const std::string& t : c.texts)
                if (stricmp(record + rec::slice_offset(k), rec::kSliceLen, t.data(), t.size()) == 0)
                    return true;
        return false;
    }
    for (rec::FieldId id : c.fields) {
        const std::string_view text = text_of(record, id);
        std::int64_t n = 0;
        switch (c.kind) {
            case Condition::Contains:
                for (const std::string& t : c.texts)
                    if (contains(text, t)) return true;
                break;
            case Condition::Equals:
                for (const std::string& t : c.texts)
                    if (equals(text, t)) return true;
                break;
            case Condition::InRange:
                if (number_of(text, n))
                    for (const NumberRange& r : c.ranges)
                        if (r.low <= n && n <= r.high) return true;
                break;
            case Condition::Marked:
                // Any byte before the NUL counts as a mark, a blank included.
                if (!text.empty()) return true;
                break;
            case Condition::Filed:
                break;
        }
    }
    return false;
}

// How much of a record a condition reads and compares, roughly: the
// cheapest go first, so that most records are turned down by them.
int cost(Condition::Kind kind) {
    switch (kind) {
        case Condition::Marked:
            return 0;
        case Condition::Equals:
            return 1;
        case Condition::InRange:
            return 2;
        case Condition::Filed:
            return 3;
        case Condition::Contains:
            break;
    }
    return 4;
}

// The conditions, cheapest first, with their Contains texts folded once, and
// the bytes of a record they read, to fetch them ahead.
struct Prepared {
    std::vector<Condition> conditions;
    // An empty span to begin with: first at its highest and end at 0, so the first widen sets
    // both. Age (36 to 48) and city (88 to 110) together give 36 to 110.
    long first = rec::kRecordSize;
    long end = 0;

    explicit Prepared(std::vector<Condition> given) : conditions(std::move(given)) {
        for (Condition& c : conditions) {
            // Folded once here instead of for every record; contains relies on it.
            if (c.kind == Condition::Contains)
                for (std::string& t : c.texts) t = text::fold_case(t);
            if (c.kind == Condition::Filed) widen(0, rec::slice_offset(rec::kSlices));
            for (rec::FieldId id : c.fields)
                widen(rec::kFields[id].offset, rec::kFields[id].offset + rec::kFields[id].room);
        }
        // The test stops at the first condition that fails, so sorting changes the work done but
        // not the result.
        std::stable_sort(
            conditions.begin(), conditions.end(),
            [](const Condition& a, const Condition& b) { return cost(a.kind) < cost(b.kind); });
    }
    void widen(long from, long to) {
        first = std::min(first, from);
        end = std::max(end, to);
    }
    bool operator()(const char* record) const {
        return std::all_of(conditions.begin(), conditions.end(),
                           [record](const Condition& c) { return holds(record, c); });
    }
};

}  // namespace

// With no conditions every person matches, and the span stays empty, so nothing is fetched ahead.
std::vector<int> find_persons(const Persons& persons, const std::vector<Condition>& conditions) {
    RecordFile& file = persons.file;
    const Prepared matches(conditions);
    std::vector<int> found;
    char copy[rec::kRecordSize];
    for (int r = 0; r < persons.total; ++r) {
        const long ahead = rec::person_offset(r + kAhead);
        for (long at = matches.first; at < matches.end; at += kLine) file.prefetch(ahead + at);
        // Steps of kLine can miss the line holding the last byte: for the name, bytes 7 to 35, the
        // loop fetches only at 7, though a line may end in between.
        if (matches.end > 0) file.prefetch(ahead + matches.end - 1);
        const char* record = file.bytes(rec::person_offset(r), rec::kRecordSize);
        if (!record) {
            file.seek(rec::person_offset(r));
            file.read(copy);
            record = copy;
        }
        if (matches(record)) found.push_back(r);
    }
    return in_pick_order(persons, std::move(found));
}

}  // namespace core

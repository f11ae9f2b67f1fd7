#include "data/person_filter.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "data/pick_order.hpp"
#include "data/stricmp.hpp"
#include "data/text_pattern.hpp"

namespace core {
namespace {

constexpr int kAhead = 16;  // records
constexpr long kLine = 64;  // bytes the processor fetches at once
// Once this many persons are found, every other person's name is kept too:
// so many seldom all differ, and where found persons share a name, ordering
// them needs every name of the file.
constexpr std::size_t kManyFound = 256;

// A condition with its texts made into the patterns that test them.
struct Test {
    Condition c;
    std::vector<TextPattern> patterns;
};

bool holds(const char* record, const Test& test) {
    const Condition& c = test.c;
    if (c.kind == Condition::Filed) {
        for (int k = 0; k < rec::kSlices; ++k)
            for (const std::string& t : c.texts)
                if (stricmp(record + rec::slice_offset(k), rec::kSliceLen, t.data(), t.size()) == 0)
                    return true;
        return false;
    }
    for (rec::FieldId id : c.fields) {
        const std::string_view text = field_text(record, id);
        std::int64_t n = 0;
        switch (c.kind) {
            case Condition::Contains:
            case Condition::Equals:
                for (const TextPattern& matches : test.patterns)
                    if (matches(text)) return true;
                break;
            case Condition::InRange:
                if (field_number(text, n))
                    for (const NumberRange& r : c.ranges)
                        if (r.low <= n && n <= r.high) return true;
                break;
            case Condition::Marked:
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

// The conditions, cheapest first, with their texts' patterns made once, and
// the bytes of a record they read, to fetch them ahead.
struct Prepared {
    std::vector<Test> tests;
    // An empty span to begin with: first at its highest and end at 0, so the first widen sets
    // both. Age (36 to 48) and city (88 to 110) together give 36 to 110.
    long first = rec::kRecordSize;
    long end = 0;

    explicit Prepared(const std::vector<Condition>& conditions) {
        // The head of every name, for the order.
        widen(rec::kFields[rec::NAME].offset,
              rec::kFields[rec::NAME].offset + static_cast<long>(sizeof(NameHead)));
        for (const Condition& c : conditions) {
            Test& test = tests.emplace_back(Test{c, {}});
            if (c.kind == Condition::Contains || c.kind == Condition::Equals)
                for (const std::string& t : c.texts)
                    test.patterns.emplace_back(
                        t, c.kind == Condition::Equals,
                        c.exact ? TextPattern::Letters::Exact : TextPattern::Letters::Base);
            if (c.kind == Condition::Filed) widen(0, rec::slice_offset(rec::kSlices));
            for (rec::FieldId id : c.fields)
                widen(rec::kFields[id].offset, rec::kFields[id].offset + rec::kFields[id].room);
        }
        std::stable_sort(tests.begin(), tests.end(), [](const Test& a, const Test& b) {
            return cost(a.c.kind) < cost(b.c.kind);
        });
    }
    void widen(long from, long to) {
        first = std::min(first, from);
        end = std::max(end, to);
    }
    bool operator()(const char* record) const {
        return std::all_of(tests.begin(), tests.end(),
                           [record](const Test& t) { return holds(record, t); });
    }
};

}  // namespace

std::string_view field_text(const char* record, rec::FieldId id) {
    const rec::Field& f = rec::kFields[id];
    const char* at = record + f.offset;
    const void* nul = std::memchr(at, '\0', static_cast<std::size_t>(f.room));
    return {at, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - at)
                    : static_cast<std::size_t>(f.room)};
}

bool field_number(std::string_view text, std::int64_t& value) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    // More digits than any field's room holds cannot come from a record.
    if (text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::vector<int> find_persons(const Persons& persons, const std::vector<Condition>& conditions) {
    RecordFile& file = persons.file;
    const Prepared matches(conditions);
    // Room for everyone at once, so that the vectors never move: a page of
    // them is only taken when it is first written.
    const auto everyone = static_cast<std::size_t>(std::max(persons.total, 0));
    ScannedNames names;
    names.records.reserve(everyone);
    names.heads.reserve(everyone);
    names.other_records.reserve(everyone);
    names.other_heads.reserve(everyone);
    char copy[rec::kRecordSize];
    for (int r = 0; r < persons.total; ++r) {
        const long ahead = rec::person_offset(r + kAhead);
        for (long at = matches.first; at < matches.end; at += kLine) file.prefetch(ahead + at);
        file.prefetch(ahead + matches.end - 1);
        const char* record = file.bytes(rec::person_offset(r), rec::kRecordSize);
        if (!record) {
            file.seek(rec::person_offset(r));
            file.read(copy);
            record = copy;
        }
        // Each name's head is taken while the record is at hand.
        const char* name = record + rec::kFields[rec::NAME].offset;
        if (!matches(record)) {
            if (r >= names.others_from) {
                names.other_records.push_back(r);
                names.other_heads.push_back(name_head(name));
            }
            continue;
        }
        names.records.push_back(r);
        names.heads.push_back(name_head(name));
        if (names.records.size() == kManyFound) names.others_from = r + 1;
    }
    return in_pick_order(persons, names);
}

}  // namespace core

#include "check_persons.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "data/core.hpp"
#include "data/layout.hpp"
#include "data/number_field.hpp"
#include "first_holders.hpp"
#include "profiles.hpp"
#include "record_reading.hpp"
#include "value_masks.hpp"

namespace rectool {
namespace {

// False when the file is too short or its mark is wrong: its records then
// mean nothing.
bool check_header(const CheckedFile& file, const Extent& e, Problems& problems) {
    const std::string_view bytes = file.text;
    if (!e.has_header) {
        problems.add(file.path, "too short to hold its header: " + std::to_string(bytes.size()) +
                                    " bytes, the header takes " + std::to_string(rec::kHeaderSize));
        return false;
    }
    const unsigned mark =
        static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8;
    if (mark != rec::kMark) {
        char text[64];
        std::snprintf(text, sizeof text, "bad mark 0x%04X, the reader needs 0x%04X", mark,
                      static_cast<unsigned>(rec::kMark));
        problems.add(file.path, text);
        return false;
    }
    check_count(file, e.counted, e.present, e.stray, bytes.substr(rec::kCountAt, rec::kCountDigits),
                problems);
    if (e.counted > rec::kMaxPersons)
        problems.add(file.path, "count " + std::to_string(e.counted) + " is more than " +
                                    std::to_string(rec::kMaxPersons) +
                                    ", which the reader refuses");
    const std::string_view second = bytes.substr(rec::kRefCountAt, rec::kRefCountDigits);
    if (rec::parse_count(second) < 0)
        problems.add(file.path, "second count " + quoted(second.substr(0, second.find('\0'))) +
                                    " is not digits");
    return true;
}

// What is wrong with a value the reader reads, or nullopt. The text runs to
// the field's NUL, or over all of its room when it has none.
std::optional<std::string> field_fault(rec::FieldId id, std::string_view text) {
    const int room = rec::kFields[id].room;
    if (text.size() == static_cast<std::size_t>(room))
        return "no NUL within its " + std::to_string(room) + " bytes";
    if (auto reason = misfit(id, text)) return reason;
    return number_misfit(id, text);
}

// Every problem of one person record, value by value.
void report_record(const std::string& path, long r, std::string_view record, Problems& problems) {
    for (int id = 0; id < rec::kFieldCount; ++id) {
        const rec::Field& f = rec::kFields[id];
        const std::string label = record_label(r) + f.name + ": ";
        const std::string_view text = field_text(record, f.offset, f.room);
        if (const auto fault = field_fault(static_cast<rec::FieldId>(id), text))
            problems.add(path, label + *fault);
        check_controls(path, label, text, problems);
    }
}

// The fields whose value can be wrong in more than its bytes: the
// identifier's length, a blank that ends a searched value, a number.
constexpr rec::FieldId kJudgedFields[] = {rec::IDNO, rec::NAME, rec::AGE, rec::HEIGHT, rec::WEIGHT};

// The identifier and the name of a record that is sound, or nullopt: every
// value ends at its NUL with no control byte before it, and the fields
// judged beyond their bytes pass. Most records are found sound from their
// masks alone; the rest go through report_record.
struct Keys {
    std::string_view idno, name;
};
std::optional<Keys> sound(std::string_view record, const ValueMasks& masks) {
    if (!values_end_at_nul(masks)) return std::nullopt;
    Keys keys;
    for (rec::FieldId id : kJudgedFields) {
        const int at = rec::kFields[id].offset;
        const std::string_view text =
            record.substr(static_cast<std::size_t>(at), text_length(masks, at));
        // A number field's other rules hold for any value that ends at its NUL.
        const bool right = core::number_digits(id)
                               ? core::number_fault(id, text) == core::NumberFault::None
                               : !misfit(id, text);
        if (!right) return std::nullopt;
        if (id == rec::IDNO) keys.idno = text;
        if (id == rec::NAME) keys.name = text;
    }
    return keys;
}

std::string_view record_at(std::string_view bytes, long r) {
    return bytes.substr(static_cast<std::size_t>(rec::person_offset(static_cast<int>(r))),
                        static_cast<std::size_t>(rec::kRecordSize));
}

// The name as the name lookup compares it: its bytes up to the NUL, which
// may lie in the two bytes after the field.
std::string_view looked_up_name(std::string_view record) {
    return field_text(record, rec::kFields[rec::NAME].offset,
                      static_cast<int>(core::kNameLookupBytes));
}

std::string_view identifier(std::string_view record) {
    return field_text(record, rec::kFields[rec::IDNO].offset, rec::kFields[rec::IDNO].room);
}

// The persons that share a name the lookup can reach: next[r] is the next
// record of r's name, -1 after the last; last[r], for the first record of a
// name held again, its last record, else -1.
struct SameNames {
    std::vector<std::int32_t> next, last;
    explicit SameNames(long n)
        : next(static_cast<std::size_t>(n), -1), last(static_cast<std::size_t>(n), -1) {}
    void add(long holder, long r) {
        const auto h = static_cast<std::size_t>(holder);
        next[static_cast<std::size_t>(last[h] < 0 ? holder : last[h])] =
            static_cast<std::int32_t>(r);
        last[h] = static_cast<std::int32_t>(r);
    }
};

// Checks the records the reader reads and gathers those that share a name.
void check_records(const CheckedFile& file, const Extent& e, Problems& problems,
                   SameNames& same_names) {
    const long readable = e.readable();
    const auto start_of = [&](int at) {
        return [&file, at](long r) {
            return file.text.data() + rec::person_offset(static_cast<int>(r)) + at;
        };
    };
    FirstHolders identifiers(static_cast<std::size_t>(readable),
                             start_of(rec::kFields[rec::IDNO].offset));
    FirstHolders names(static_cast<std::size_t>(readable),
                       start_of(rec::kFields[rec::NAME].offset));
    // Each record is read kAhead records before it is looked up, so that its
    // slots are fetched meanwhile.
    constexpr long kAhead = 8;
    struct Read {
        bool sound;
        Keys keys;
        std::uint64_t idno_hash, name_hash;
    };
    std::array<Read, kAhead> ahead;
    const auto read_ahead = [&](long r) {
        const std::string_view record = record_at(file.text, r);
        const auto keys = sound(record, value_masks(record.data()));
        Read& read = ahead[static_cast<std::size_t>(r % kAhead)];
        read = {keys.has_value(), keys ? *keys : Keys{identifier(record), looked_up_name(record)},
                0, 0};
        read.idno_hash = folded_hash(read.keys.idno);
        read.name_hash = folded_hash(read.keys.name);
        identifiers.prefetch(read.idno_hash);
        names.prefetch(read.name_hash);
    };
    const auto look_up = [&](long r) {
        const Read& read = ahead[static_cast<std::size_t>(r % kAhead)];
        if (!read.sound) report_record(file.path, r, record_at(file.text, r), problems);
        // The identifier search finds the first only.
        if (const long first = identifiers.first_of(read.keys.idno, read.idno_hash, r); first != r)
            problems.add(file.path, record_label(r) + "idno: repeats record " +
                                        std::to_string(first) + ", letter case aside");
        // An empty name, or one that ends in a blank, the search field never sends.
        const std::string_view name = read.keys.name;
        if (name.empty() || name.back() == ' ') return;
        if (const long first = names.first_of(name, read.name_hash, r); first != r)
            same_names.add(first, r);
    };
    // Record r - kAhead is looked up before record r takes its place.
    for (long r = 0; r < readable + kAhead; ++r) {
        if (r >= kAhead) look_up(r - kAhead);
        if (r < readable) read_ahead(r);
    }
}

// One warning per name that more than one person holds, naming its records
// ("1, 4 and 9"), in the order of the first of them.
void warn_of_same_names(const CheckedFile& file, const SameNames& same_names,
                        std::vector<std::string>& warnings) {
    static constexpr std::string_view kReach =
        ", letter case aside; the name lookup reaches only the first";
    for (std::size_t r = 0; r < same_names.last.size(); ++r) {
        if (same_names.last[r] < 0) continue;
        std::string line = file.path;
        line += ": name ";
        line += quoted(looked_up_name(record_at(file.text, static_cast<long>(r))));
        line += " is in records ";
        line += std::to_string(r);
        for (std::int32_t h = same_names.next[r]; h >= 0;
             h = same_names.next[static_cast<std::size_t>(h)]) {
            line += h == same_names.last[r] ? " and " : ", ";
            line += std::to_string(h);
        }
        line += kReach;
        warnings.push_back(std::move(line));
    }
}

}  // namespace

std::optional<std::string_view> check_persons(const CheckedFile& file, Problems& problems,
                                              std::vector<std::string>& warnings) {
    const Extent e = person_extent(file.text);
    if (!check_header(file, e, problems)) return std::nullopt;
    SameNames same_names(e.readable());
    check_records(file, e, problems, same_names);
    warn_of_same_names(file, same_names, warnings);
    return file.text.substr(static_cast<std::size_t>(rec::kHeaderSize),
                            static_cast<std::size_t>(e.present * rec::kRecordSize));
}

}  // namespace rectool

#include "check_persons.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <tuple>

#include "data/beside.hpp"
#include "data/core.hpp"
#include "data/layout.hpp"
#include "data/meeting_parts.hpp"
#include "data/number_field.hpp"
#include "first_holders.hpp"
#include "profiles.hpp"
#include "record_reading.hpp"
#include "same_names.hpp"
#include "text/byte_words.hpp"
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
std::optional<ValueFault> field_fault(rec::FieldId id, std::string_view text) {
    const int room = rec::kFields[id].room;
    if (text.size() == static_cast<std::size_t>(room))
        return ValueFault{"no NUL within its " + std::to_string(room) + " bytes", "no NUL"};
    return value_fault(id, text);
}

// Every problem of one person record, value by value.
void report_record(const std::string& path, long r, std::string_view record, Problems& problems) {
    for (int id = 0; id < rec::kFieldCount; ++id) {
        const rec::Field& f = rec::kFields[id];
        const std::string label = record_label(r) + f.name + ": ";
        const std::string_view text = field_text(record, f.offset, f.room);
        if (const auto fault = field_fault(static_cast<rec::FieldId>(id), text))
            problems.add(path, label + fault->reason, r, f.name, fault->kind);
        check_controls(path, label, text, problems, r, f.name);
    }
}

// The fields whose value can be wrong in more than its bytes: the
// identifier's length, a blank that ends a searched value, a number. Each is
// judged from the record's first 64 bytes, whose NUL bits are one word: the
// identifier and the name end in them, and the weight, which comes last,
// starts at least a word before their end.
static_assert(rec::kFields[rec::NAME].offset + rec::kFields[rec::NAME].room <= 64 &&
              rec::kFields[rec::WEIGHT].offset + 8 <= 64);

// The high bit of each byte of w that is no ASCII digit: the XOR leaves a
// digit below 10, and adding 0x76 to the low seven bits of a byte carries
// into its high bit where they are 10 or more, never into the next byte.
std::uint64_t non_digits(std::uint64_t w) {
    using bytewise::kOnes;
    const std::uint64_t x = w ^ (0x30 * kOnes);
    return (((x & (0x7F * kOnes)) + 0x76 * kOnes) | x) & (0x80 * kOnes);
}

// Whether the age, height and weight are digits only, and no more of them
// than their columns show (number_fault's rules): from the start of each, the
// first byte that is no digit is its NUL, within that many bytes. zero: the
// NUL bits of the record's first 64 bytes.
bool numbers_fit(const char* record, std::uint64_t zero) {
    for (const rec::FieldId id : {rec::AGE, rec::HEIGHT, rec::WEIGHT}) {
        const int at = rec::kFields[id].offset;
        const int end = std::countr_zero(non_digits(bytewise::load_low_first(record + at))) / 8;
        if (end > core::number_digits(id) || !(zero >> (at + end) & 1)) return false;
    }
    return true;
}

// The identifier and the name of a record that is sound, or nullopt: every
// value ends at its NUL with no control byte before it, and the fields
// judged beyond their bytes pass. Most records are found sound from their
// masks alone; the rest go through report_record.
struct Keys {
    std::string_view idno, name;
};
std::optional<Keys> sound(std::string_view record, const ValueMasks& masks) {
    if (!values_end_at_nul(masks)) return std::nullopt;
    const std::uint64_t zero = masks.zero[0];
    // A value up to its NUL, which its room holds.
    const auto value = [&](rec::FieldId id) {
        const int at = rec::kFields[id].offset;
        return record.substr(static_cast<std::size_t>(at),
                             static_cast<std::size_t>(std::countr_zero(zero >> at)));
    };
    const Keys keys{value(rec::IDNO), value(rec::NAME)};
    // misfit's rules for these two, told from their lengths and last bytes:
    // an identifier has 6 characters; neither ends in a blank.
    if (keys.idno.size() != 6 || keys.idno.back() == ' ' ||
        (!keys.name.empty() && keys.name.back() == ' '))
        return std::nullopt;
    if (!numbers_fit(record.data(), zero)) return std::nullopt;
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

// The persons that share a name the lookup can reach, chained; bytes[r]
// holds the bytes of record r that the name lookup compares, copied as the
// record is read: a repeated name is compared with its first holder's, and
// the warning quotes that, from this megabyte rather than from records spread
// over the file, a cache and address-translation miss each.
struct RepeatedNames {
    using Bytes = std::array<char, core::kNameLookupBytes + 1>;
    NameChains chains;
    std::vector<Bytes> bytes;
    explicit RepeatedNames(long n)
        : chains(static_cast<std::size_t>(n)), bytes(static_cast<std::size_t>(n)) {}
    // The name as the name lookup compares it, up to its NUL.
    std::string_view name(long r) const {
        const Bytes& b = bytes[static_cast<std::size_t>(r)];
        return field_text({b.data(), b.size()}, 0, static_cast<int>(core::kNameLookupBytes));
    }
};

// The whole records from record `from` up to record `to`.
std::string_view records_between(std::string_view bytes, long from, long to) {
    return bytes.substr(static_cast<std::size_t>(rec::person_offset(static_cast<int>(from))),
                        static_cast<std::size_t>((to - from) * rec::kRecordSize));
}

// What the lookups of a record take from it: whether it is sound, and the
// sizes and hashes of its identifier (from the record's start) and of its
// name (from the name field's start), as the lookups compare them. Reading it
// copies the name's bytes into same_names.
struct Read {
    std::uint64_t idno_hash, name_hash;
    std::uint8_t idno_size, name_size;
    bool sound;
};

Read read_record(std::string_view bytes, RepeatedNames& same_names, long r) {
    const std::string_view record = record_at(bytes, r);
    char* const name = same_names.bytes[static_cast<std::size_t>(r)].data();
    std::memcpy(name, record.data() + rec::kFields[rec::NAME].offset, sizeof(RepeatedNames::Bytes));
    const auto keys = sound(record, value_masks(record.data()));
    const Keys k = keys ? *keys : Keys{identifier(record), looked_up_name(record)};
    // An identifier fits in the first word of its record, a name in the 32
    // bytes copied.
    return {folded_hash_in<1>(record.data(), k.idno.size()), folded_hash_in<4>(name, k.name.size()),
            static_cast<std::uint8_t>(k.idno.size()), static_cast<std::uint8_t>(k.name.size()),
            keys.has_value()};
}

// From this many records on, records from the last back are read on
// another processor while the first ones are checked.
constexpr long kSplitRecords = 8192;

// Checks the records the reader reads and gathers those that share a name
// and those marked as both sexes; looks for the directory names in the
// slices of every record present, a block of records right after it is
// checked, while its bytes are still in the cache. The lookups go in record
// order, as the first holder of a text is the first in the file; what they
// take from each record of a big file is read beforehand on another
// processor from the last record back, while the check reads its own from
// the first on, until the two meet.
void check_records(const CheckedFile& file, const Extent& e, Problems& problems,
                   RepeatedNames& same_names, core::HeldNames& held,
                   std::vector<long>& both_marks) {
    const long readable = e.readable();
    FirstHolders identifiers(static_cast<std::size_t>(readable), [&file](long r) {
        return file.text.data() + rec::person_offset(static_cast<int>(r));
    });
    FirstHolders names(static_cast<std::size_t>(readable), [&same_names](long r) {
        return same_names.bytes[static_cast<std::size_t>(r)].data();
    });
    const int count = static_cast<int>(readable);
    core::MeetingParts parts(count, count);
    // Only the records read beside are written, by the processor that reads
    // them: the rest is never touched.
    const auto later = std::make_unique_for_overwrite<Read[]>(static_cast<std::size_t>(readable));
    core::Beside beside;
    if (readable >= kSplitRecords)
        beside.start([&] {
            for (auto [first, end] = parts.take(false); first < end;
                 std::tie(first, end) = parts.take(false))
                for (int r = first; r < end; ++r)
                    later[static_cast<std::size_t>(r)] = read_record(file.text, same_names, r);
        });
    // Each record is read kAhead records before it is looked up, so that its
    // slots are fetched meanwhile. The records from mine_end on are read
    // beside, once the front has no chunk left to take.
    constexpr long kAhead = 8;
    std::array<Read, kAhead> ahead;
    long mine_end = 0;
    bool met = false;
    const auto read_of = [&](long r) -> Read& {
        return r < mine_end ? ahead[static_cast<std::size_t>(r % kAhead)]
                            : later[static_cast<std::size_t>(r)];
    };
    const auto read_ahead = [&](long r) {
        if (r == mine_end && !met) {
            const int end = parts.take(true).second;
            met = end == r;
            if (met) beside.join();
            mine_end = end;
        }
        Read& read = read_of(r);
        if (r < mine_end) read = read_record(file.text, same_names, r);
        identifiers.prefetch(read.idno_hash);
        names.prefetch(read.name_hash);
    };
    const auto look_up = [&](long r) {
        const Read& read = read_of(r);
        const std::string_view record = record_at(file.text, r);
        if (record[rec::kFields[rec::MALE_MARK].offset] != 0 &&
            record[rec::kFields[rec::FEMALE_MARK].offset] != 0)
            both_marks.push_back(r);
        if (!read.sound) report_record(file.path, r, record, problems);
        // The identifier search finds the first only.
        const std::string_view idno(record.data(), read.idno_size);
        if (const long first = identifiers.first_of(idno, read.idno_hash, r); first != r)
            problems.add(file.path,
                         record_label(r) + "idno: repeats record " + std::to_string(first) +
                             ", letter case aside",
                         r, "idno", "repeats");
        // An empty name, or one that ends in a blank, the search field never sends.
        const std::string_view name(record.data() + rec::kFields[rec::NAME].offset, read.name_size);
        if (name.empty() || name.back() == ' ') return;
        if (const long first = names.first_of(name, read.name_hash, r); first != r)
            same_names.chains.add(static_cast<int>(first), static_cast<int>(r));
    };
    // Record r - kAhead is looked up before record r takes its place.
    constexpr long kBlock = 256;  // records, 153 KB
    for (long from = 0; from < readable; from += kBlock) {
        const long to = std::min(readable, from + kBlock);
        for (long r = from; r < to; ++r) {
            if (r >= kAhead) look_up(r - kAhead);
            read_ahead(r);
        }
        held.look_in(records_between(file.text, from, to));
    }
    beside.join();
    for (long r = std::max(0L, readable - kAhead); r < readable; ++r) look_up(r);
    held.look_in(records_between(file.text, readable, e.present));
}

// One warning per name that more than one person holds, at the first of
// its records, naming them all ("1, 4 and 9"), and one per record marked as
// both sexes, in record order.
void warn(const CheckedFile& file, const RepeatedNames& same_names,
          const std::vector<long>& both_marks, TextLines& warnings) {
    static constexpr std::string_view kName = ": name: warning: ", kIn = " is the name in records ",
                                      kReach =
                                          ", letter case aside; the name lookup reaches only the "
                                          "first";
    const NameChains& chains = same_names.chains;
    std::vector<int> firsts;
    for (int r = 0; r < static_cast<int>(same_names.bytes.size()); ++r)
        if (chains.first_of_many(r)) firsts.push_back(r);
    // A name as quoted takes at most three bytes a byte; a record number and
    // its separator at most ten.
    constexpr std::size_t kEach =
        3 * core::kNameLookupBytes + 2 + kName.size() + kIn.size() + kReach.size() + 1;
    warnings.reserve(firsts.size() * (kEach + file.path.size() + 32) +
                     (firsts.size() + chains.repeats()) * 10);
    auto marked = both_marks.begin();
    const auto marks_up_to = [&](long last) {
        for (; marked != both_marks.end() && *marked <= last; ++marked) {
            std::string& line = warnings.open();
            line += file.path;
            line += ": ";
            line += record_label(*marked);
            line +=
                "female_mark: warning: male_mark is set too; the card and the listing show "
                "both marks";
            warnings.close();
        }
    };
    for (const int r : firsts) {
        // A record's name comes before its marks.
        marks_up_to(r - 1);
        std::string& line = warnings.open();
        line += file.path;
        line += ": record ";
        append_number(line, r);
        line += kName;
        append_quoted(line, same_names.name(r));
        line += kIn;
        chains.append_listed(line, r, [](int h) { return h; });
        line += kReach;
        warnings.close();
    }
    marks_up_to(std::numeric_limits<long>::max());
}

}  // namespace

std::optional<std::vector<bool>> check_persons(const CheckedFile& file,
                                               const std::vector<std::string_view>& directories,
                                               Problems& problems, TextLines& warnings) {
    const Extent e = person_extent(file.text);
    if (!check_header(file, e, problems)) return std::nullopt;
    RepeatedNames same_names(e.readable());
    core::HeldNames held(std::vector<std::string>(directories.begin(), directories.end()));
    std::vector<long> both_marks;
    check_records(file, e, problems, same_names, held, both_marks);
    warn(file, same_names, both_marks, warnings);
    return held.held();
}

}  // namespace rectool

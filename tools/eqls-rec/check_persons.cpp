#include "check_persons.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <tuple>

#include "data/beside.hpp"
#include "data/core.hpp"
#include "data/layout.hpp"
#include "data/meeting_parts.hpp"
#include "data/number_field.hpp"
#include "file_spans.hpp"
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
bool check_header(const CheckedFile& file, std::size_t size, const Extent& e, Problems& problems) {
    const std::string_view bytes = file.text;
    if (!e.has_header) {
        problems.add(file.path, "too short to hold its header: " + std::to_string(size) +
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

// What the lookups of a record take from it: whether it is sound, whether it
// is marked as both sexes, and the sizes and hashes of its identifier (from
// the record's start) and of its name (from the name field's start), as the
// lookups compare them. Reading it copies the bytes the lookups compare into
// same_names and idnos: a record is read once, from a span of the file that
// is gone by the time the record is looked up.
struct Read {
    std::uint64_t idno_hash, name_hash;
    std::uint8_t idno_size, name_size;
    bool sound, both_marks;
};

using IdnoBytes = std::array<char, 8>;

Read read_record(const char* record_bytes, RepeatedNames& same_names, std::vector<IdnoBytes>& idnos,
                 long r) {
    const std::string_view record(record_bytes, static_cast<std::size_t>(rec::kRecordSize));
    char* const name = same_names.bytes[static_cast<std::size_t>(r)].data();
    std::memcpy(name, record.data() + rec::kFields[rec::NAME].offset, sizeof(RepeatedNames::Bytes));
    std::memcpy(idnos[static_cast<std::size_t>(r)].data(), record.data(), sizeof(IdnoBytes));
    const auto keys = sound(record, value_masks(record.data()));
    const Keys k = keys ? *keys : Keys{identifier(record), looked_up_name(record)};
    // An identifier fits in the first word of its record, a name in the 32
    // bytes copied.
    return {folded_hash_in<1>(record.data(), k.idno.size()),
            folded_hash_in<4>(name, k.name.size()),
            static_cast<std::uint8_t>(k.idno.size()),
            static_cast<std::uint8_t>(k.name.size()),
            keys.has_value(),
            record[rec::kFields[rec::MALE_MARK].offset] != 0 &&
                record[rec::kFields[rec::FEMALE_MARK].offset] != 0};
}

// From this many records on, records from the last back are read on
// another processor while the first ones are checked.
constexpr long kSplitRecords = 8192;

// The records first..end-1 of the person file, read into buffer.
const char* records_in(const FileSpans& bytes, long first, long end, char* buffer) {
    return bytes
        .span(static_cast<std::size_t>(rec::person_offset(static_cast<int>(first))),
              static_cast<std::size_t>((end - first) * rec::kRecordSize), buffer)
        .data();
}

// A buffer for one side's chunk of records.
std::unique_ptr<char[]> chunk_buffer() {
    return std::make_unique_for_overwrite<char[]>(
        static_cast<std::size_t>(core::MeetingParts::kChunk * rec::kRecordSize));
}

// Waits, spinning, until flag holds a value other than unset, and gives it:
// the wait is the other processor's last chunk or lookups, microseconds,
// where sleeping and waking would cost more.
long wait_for(const std::atomic<long>& flag, long unset) {
    for (long value;; std::this_thread::yield())
        for (int spin = 0; spin < 4096; ++spin)
            if ((value = flag.load(std::memory_order_acquire)) != unset) return value;
}

// Checks the records the reader reads and gathers those that share a name
// and those marked as both sexes; looks for the directory names in the
// slices of every record present. The records are read a chunk at a time,
// and a chunk is looked in while its bytes are in the cache. The lookups go
// in record order, as the first holder of a text is the first in the file;
// what they take from each record of a big file is read beforehand on
// another processor from the last chunk back, while the check reads its own
// from the first on, until the two meet. From there the names of the
// records left are looked up beside, while the identifiers are here.
std::vector<bool> check_records(const std::string& path, const FileSpans& bytes, const Extent& e,
                                const std::vector<std::string>& directories, Problems& problems,
                                RepeatedNames& same_names, std::vector<long>& both_marks) {
    const long readable = e.readable();
    std::vector<IdnoBytes> idnos(static_cast<std::size_t>(readable));
    FirstHolders identifiers(static_cast<std::size_t>(readable), [&idnos](long r) {
        return idnos[static_cast<std::size_t>(r)].data();
    });
    FirstHolders names(static_cast<std::size_t>(readable), [&same_names](long r) {
        return same_names.bytes[static_cast<std::size_t>(r)].data();
    });
    const int count = static_cast<int>(readable);
    core::MeetingParts parts(count, count);
    // Only the records read beside are written, by the processor that reads
    // them: the rest is never touched.
    const auto later = std::make_unique_for_overwrite<Read[]>(static_cast<std::size_t>(readable));
    // Each record is read kAhead records before it is looked up, so that its
    // slots are fetched meanwhile.
    constexpr long kAhead = 8;
    // The name lookup of record r, its slot fetched kAhead records before.
    const auto look_up_name = [&](long r, const Read& read) {
        // An empty name, or one that ends in a blank, the search field never sends.
        const std::string_view name(same_names.bytes[static_cast<std::size_t>(r)].data(),
                                    read.name_size);
        if (name.empty() || name.back() == ' ') return;
        if (const long first = names.first_of(name, read.name_hash, r); first != r)
            same_names.chains.add(static_cast<int>(first), static_cast<int>(r));
    };
    constexpr long kUnset = -1;
    std::atomic<long> read_beside{kUnset};  // 1 once the records beside are read
    std::atomic<long> names_from{kUnset};   // the first record whose name is looked up beside
    // Where no other processor takes the work, it runs here as it starts and
    // reads every record; the lookups are then all done here.
    const std::thread::id starter = std::this_thread::get_id();
    bool read_here = false;
    std::optional<core::HeldNames> held_beside;
    core::Beside beside;
    if (readable >= kSplitRecords)
        beside.start([&] {
            held_beside.emplace(directories);
            const auto buffer = chunk_buffer();
            bool took = false;
            for (auto [first, end] = parts.take(false); first < end;
                 std::tie(first, end) = parts.take(false)) {
                took = true;
                const char* const chunk = records_in(bytes, first, end, buffer.get());
                held_beside->look_in(
                    {chunk, static_cast<std::size_t>((end - first) * rec::kRecordSize)});
                for (int r = first; r < end; ++r)
                    later[static_cast<std::size_t>(r)] =
                        read_record(chunk + (r - first) * rec::kRecordSize, same_names, idnos, r);
            }
            // Where the front took every record, it looks them all up.
            if (!took) return;
            read_here = std::this_thread::get_id() == starter;
            read_beside.store(1, std::memory_order_release);
            if (read_here) return;
            for (long r = wait_for(names_from, kUnset); r < readable; ++r) {
                if (r + kAhead < readable)
                    names.prefetch(later[static_cast<std::size_t>(r + kAhead)].name_hash);
                look_up_name(r, later[static_cast<std::size_t>(r)]);
            }
        });
    core::HeldNames held(directories);
    const auto buffer = chunk_buffer();
    // The records from mine_end on are read beside, once the front has no
    // chunk left to take.
    std::array<Read, kAhead> ahead;
    long mine_first = 0, mine_end = 0;
    const char* chunk = nullptr;
    const auto read_of = [&](long r) -> const Read& {
        return r < mine_end ? ahead[static_cast<std::size_t>(r % kAhead)]
                            : later[static_cast<std::size_t>(r)];
    };
    // Reads record r, its chunk first where it starts one; false where the
    // records from r on were read beside.
    const auto read_ahead = [&](long r) {
        if (r == mine_end) {
            const int end = parts.take(true).second;
            if (end == r) return false;
            chunk = records_in(bytes, r, end, buffer.get());
            held.look_in({chunk, static_cast<std::size_t>((end - r) * rec::kRecordSize)});
            mine_first = r;
            mine_end = end;
        }
        Read& read = ahead[static_cast<std::size_t>(r % kAhead)];
        read = read_record(chunk + (r - mine_first) * rec::kRecordSize, same_names, idnos, r);
        identifiers.prefetch(read.idno_hash);
        names.prefetch(read.name_hash);
        return true;
    };
    char record_buffer[rec::kRecordSize];
    // What a record's read tells, and the identifier lookup.
    const auto look_up = [&](long r) {
        const Read& read = read_of(r);
        if (read.both_marks) both_marks.push_back(r);
        // A record with a problem is read again, to be told value by value.
        if (!read.sound)
            report_record(path, r,
                          {records_in(bytes, r, r + 1, record_buffer),
                           static_cast<std::size_t>(rec::kRecordSize)},
                          problems);
        // The identifier search finds the first only.
        const std::string_view idno(idnos[static_cast<std::size_t>(r)].data(), read.idno_size);
        if (const long first = identifiers.first_of(idno, read.idno_hash, r); first != r)
            problems.add(path,
                         record_label(r) + "idno: repeats record " + std::to_string(first) +
                             ", letter case aside",
                         r, "idno", "repeats");
    };
    // Record r - kAhead is looked up before record r takes its place.
    long r = 0;
    for (; r < readable; ++r) {
        if (r >= kAhead) {
            look_up(r - kAhead);
            look_up_name(r - kAhead, read_of(r - kAhead));
        }
        if (!read_ahead(r)) break;
    }
    // The first record not looked up yet.
    const long tail = std::max(0L, r == readable ? r - kAhead : r - kAhead + 1);
    if (r == readable) {
        for (long t = tail; t < readable; ++t) {
            look_up(t);
            look_up_name(t, read_of(t));
        }
    } else {
        // The records read here and not yet looked up are read again from
        // where the lookups beside take them.
        for (long t = tail; t < r; ++t) later[static_cast<std::size_t>(t)] = read_of(t);
        mine_end = tail;
        wait_for(read_beside, kUnset);
        if (!read_here) names_from.store(tail, std::memory_order_release);
        for (long t = tail; t < readable; ++t) {
            if (t + kAhead < readable) {
                const Read& next = later[static_cast<std::size_t>(t + kAhead)];
                identifiers.prefetch(next.idno_hash);
                if (read_here) names.prefetch(next.name_hash);
            }
            look_up(t);
            if (read_here) look_up_name(t, later[static_cast<std::size_t>(t)]);
        }
    }
    beside.join();
    // The records past the count are looked in all the same.
    for (long first = readable; first < e.present; first += core::MeetingParts::kChunk) {
        const long end = std::min(e.present, first + core::MeetingParts::kChunk);
        held.look_in({records_in(bytes, first, end, buffer.get()),
                      static_cast<std::size_t>((end - first) * rec::kRecordSize)});
    }
    std::vector<bool> found = held.held();
    if (held_beside) {
        const std::vector<bool> beside_found = held_beside->held();
        for (std::size_t i = 0; i < found.size(); ++i) found[i] = found[i] || beside_found[i];
    }
    return found;
}

// About the most bytes the warnings of names of which `names` are repeated
// `repeats` times take: a name as quoted takes at most three bytes a byte, a
// record number and its separator at most ten.
std::size_t warning_bytes(const std::string& path, std::size_t names, std::size_t repeats) {
    constexpr std::size_t kEach = 3 * core::kNameLookupBytes + 160;
    return names * (kEach + path.size()) + (names + repeats) * 10;
}

// The warnings of the first holders of repeated names in firsts and of the
// records marked as both sexes in marked, in record order.
void warn_of(const std::string& path, const RepeatedNames& same_names, std::span<const int> firsts,
             std::span<const long> marked, TextLines& warnings) {
    static constexpr std::string_view kName = ": name: warning: ", kIn = " is the name in records ",
                                      kReach =
                                          ", letter case aside; the name lookup reaches only the "
                                          "first";
    const NameChains& chains = same_names.chains;
    warnings.reserve(warning_bytes(path, firsts.size(), chains.repeats()));
    auto mark = marked.begin();
    const auto marks_up_to = [&](long last) {
        for (; mark != marked.end() && *mark <= last; ++mark) {
            std::string& line = warnings.open();
            line += path;
            line += ": ";
            line += record_label(*mark);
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
        line += path;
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

// From this many repeated names on, the later half of their warnings is
// written beside.
constexpr std::size_t kSplitWarnings = 1024;

// One warning per name that more than one person holds, at the first of
// its records, naming them all ("1, 4 and 9"), and one per record marked as
// both sexes, in record order: a megabyte of them, for thousands of names,
// written in two halves at once.
void warn(const std::string& path, const RepeatedNames& same_names,
          const std::vector<long>& both_marks, TextLines& warnings) {
    std::vector<int> firsts;
    for (int r = 0; r < static_cast<int>(same_names.bytes.size()); ++r)
        if (same_names.chains.first_of_many(r)) firsts.push_back(r);
    if (firsts.size() < kSplitWarnings) {
        warn_of(path, same_names, firsts, both_marks, warnings);
        return;
    }
    const std::span<const int> all(firsts);
    const std::size_t half = firsts.size() / 2;
    // The marks before the later half's first name go with the first half.
    const auto split = std::lower_bound(both_marks.begin(), both_marks.end(), firsts[half]);
    const auto split_at = static_cast<std::size_t>(split - both_marks.begin());
    const std::span<const long> marks(both_marks);
    warnings.reserve(warning_bytes(path, firsts.size(), same_names.chains.repeats()));
    TextLines later("");
    core::Beside beside;
    beside.start(
        [&] { warn_of(path, same_names, all.subspan(half), marks.subspan(split_at), later); });
    warn_of(path, same_names, all.first(half), marks.first(split_at), warnings);
    beside.join();
    warnings.append(later);
}

}  // namespace

std::optional<std::vector<bool>> check_persons(const std::string& path, const FileSpans& bytes,
                                               const std::vector<std::string_view>& directories,
                                               Problems& problems, TextLines& warnings) {
    char header[rec::kHeaderSize];
    const CheckedFile file{
        path, bytes.span(0, std::min<std::size_t>(bytes.size(), rec::kHeaderSize), header),
        bytes.ignored()};
    const Extent e = person_extent(file.text, bytes.size());
    if (!check_header(file, bytes.size(), e, problems)) return std::nullopt;
    RepeatedNames same_names(e.readable());
    std::vector<long> both_marks;
    std::vector<bool> held = check_records(
        path, bytes, e, std::vector<std::string>(directories.begin(), directories.end()), problems,
        same_names, both_marks);
    warn(path, same_names, both_marks, warnings);
    return held;
}

}  // namespace rectool

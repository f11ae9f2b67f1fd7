// eqls-rec find: the persons a reader is looking for, by what they are (a
// part of the name, an age range, a sex, a directory, a city, a word about
// themselves...), in the name browser's order.
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "card_text.hpp"
#include "command.hpp"
#include "data/person_filter.hpp"
#include "dump.hpp"
#include "listing_text.hpp"
#include "reader_files.hpp"
#include "text/cp437_text.hpp"
#include "text/letter_base.hpp"
#include "vcard.hpp"

namespace rectool {
namespace {

using core::Condition;

// A filter option: the kind of condition it makes and the fields it looks at
// (--sex chooses its field by its value).
struct Filter {
    const char* name;
    Condition::Kind kind;
    std::vector<rec::FieldId> fields;
};

const Filter kFilters[] = {
    {"name", Condition::Contains, {rec::NAME}},
    {"age", Condition::InRange, {rec::AGE}},
    {"height", Condition::InRange, {rec::HEIGHT}},
    {"weight", Condition::InRange, {rec::WEIGHT}},
    {"sex", Condition::Marked, {}},
    {"dir", Condition::Filed, {}},
    {"state", Condition::Equals, {rec::STATE}},
    {"city", Condition::Equals, {rec::CITY}},
    {"occupation", Condition::Equals, {rec::OCCUPATION}},
    {"race", Condition::Equals, {rec::RACE}},
    {"about",
     Condition::Contains,
     {rec::README1, rec::README2, rec::README3, rec::README4, rec::README5}},
};

// getopt_long's values: a filter is kFirstFilter + its place in kFilters.
constexpr int kFirstFilter = 512;
constexpr int kFirstOutput = 640;
constexpr int kExact = 768;
constexpr const char* kOutputs[] = {"csv", "vcard", "count"};  // FindOutput::Csv on

enum class FindOutput { Rows, Csv, Vcard, Count };

struct FindRequest {
    std::vector<Condition> conditions;  // all must hold
    FindOutput output = FindOutput::Rows;
    bool exact = false;  // texts compare as the reader compares names
};

// A whole number of digits only, small enough for any field.
bool whole_number(std::string_view text, std::int64_t& value) {
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// N, N-M, N- or -M.
bool number_range(std::string_view text, core::NumberRange& range) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return whole_number(text, range.low) && (range.high = range.low, true);
    const std::string_view low = text.substr(0, dash), high = text.substr(dash + 1);
    if (low.empty() && high.empty()) return false;
    if (!low.empty() && !whole_number(low, range.low)) return false;
    if (!high.empty() && !whole_number(high, range.high)) return false;
    return range.low <= range.high;
}

// A text value in code page 437 as its condition compares it: the reader's
// way (a-z without case; a character the code page lacks is refused), or by
// base forms, which letters the code page lacks have too.
bool text_value(const std::string& option, const std::string& value, bool exact, std::string& out,
                std::string& why) {
    text::TextFault fault;
    if (exact) {
        if (text::utf8_to_cp437(value, out, fault)) return true;
        why = option + " takes text that code page 437 can write: " + fault.reason;
        return false;
    }
    if (text::utf8_to_base(value, out, fault)) return true;
    why = option + " takes text of letters and code page 437's characters: " + fault.reason;
    return false;
}

// Adds the value of one filter option to its condition; false with why.
bool add_value(const Filter& filter, const std::string& value, Condition& c, std::string& why) {
    const std::string option = std::string("--") + filter.name;
    switch (filter.kind) {
        case Condition::InRange: {
            core::NumberRange range;
            if (!number_range(value, range)) {
                why = option + " takes N, N-M, N- or -M (whole numbers, N no more than M), not '" +
                      value + "'";
                return false;
            }
            c.ranges.push_back(range);
            return true;
        }
        case Condition::Marked: {
            const std::string sex = text::fold_case(value);
            if (sex != "MALE" && sex != "FEMALE") {
                why = option + " takes male or female, not '" + value + "'";
                return false;
            }
            const rec::FieldId mark = sex == "MALE" ? rec::MALE_MARK : rec::FEMALE_MARK;
            if (std::find(c.fields.begin(), c.fields.end(), mark) == c.fields.end())
                c.fields.push_back(mark);
            return true;
        }
        case Condition::Contains:
        case Condition::Equals:
        case Condition::Filed:
            break;
    }
    // The listing's comparisons stay the reader's; an empty part or
    // directory name would match everyone.
    const bool exact = c.exact || filter.kind == Condition::Filed;
    std::string cp437;
    if (!text_value(option, value, exact, cp437, why)) return false;
    if (filter.kind != Condition::Equals && cp437.empty()) {
        why = option + " takes a text that is not empty";
        return false;
    }
    c.texts.push_back(cp437);
    return true;
}

void put_text(const std::string& text, std::FILE* out) {
    std::fwrite(text.data(), 1, text.size(), out);
}

// The persons found, as the request asks.
void print_found(const core::Persons& persons, const std::vector<int>& found, FindOutput output,
                 std::FILE* out) {
    if (output == FindOutput::Count) return put_text(std::to_string(found.size()) + "\n", out);
    TextOutput text(out);
    if (output == FindOutput::Rows) return write_listing(persons, found, Format::Text, text);
    if (output == FindOutput::Csv) write_person_csv_header(text);
    char record[rec::kRecordSize];
    for (int r : found) {
        core::read_person(persons, r, record);
        const std::string_view bytes(record, sizeof record);
        if (output == FindOutput::Csv)
            write_person_csv_row(bytes, text);
        else
            text.put(vcard(card_groups(bytes)));
    }
}

// The request that the options, as getopt_long returned them, make: options
// of one kind become one condition that either value meets. False with the
// reason in why for a value an option cannot take, or two output formats.
bool find_request(const std::vector<std::pair<int, std::string>>& options, FindRequest& request,
                  std::string& why) {
    std::map<int, std::size_t> condition_of;  // filter id to its place in conditions
    for (const auto& option : options) request.exact = request.exact || option.first == kExact;
    for (const auto& [id, value] : options) {
        if (id == kNoWait || id == kExact) continue;
        if (id >= kFirstOutput) {
            const auto output = static_cast<FindOutput>(id - kFirstOutput + 1);
            if (request.output != FindOutput::Rows && request.output != output) {
                why = "choose one of --csv, --vcard and --count";
                return false;
            }
            request.output = output;
            continue;
        }
        const Filter& filter = kFilters[id - kFirstFilter];
        const auto [at, fresh] = condition_of.emplace(id, request.conditions.size());
        if (fresh)
            request.conditions.push_back({filter.kind, filter.fields, {}, {}, request.exact});
        if (!add_value(filter, value, request.conditions[at->second], why)) return false;
    }
    return true;
}

int run(const Parsed& p, std::FILE* out, std::FILE* err) {
    FindRequest request;
    std::string why;
    if (!find_request(p.options, request, why)) return usage_error(err, "find: " + why);
    int status = 0;
    if (!folder_and_year("find", p, 2, "the folder and the year code", err, status)) return status;
    ReaderFiles files(p.operands[0], p.operands[1], wait_of(p), err);
    if (!files.ready()) return 1;
    const std::vector<int> found = core::find_persons(files.persons(), request.conditions);
    // Nobody found prints nothing, not even a CSV header; a count is 0.
    if (!found.empty() || request.output == FindOutput::Count)
        print_found(files.persons(), found, request.output, out);
    if (found.empty()) std::fprintf(err, "eqls-rec: find: nobody matches\n");
    return found.empty() ? 1 : 0;
}

// The filters and the output formats, as getopt_long takes them.
std::vector<option> options_of_find() {
    std::vector<option> options{kNoWaitOption, {"exact", no_argument, nullptr, kExact}};
    for (std::size_t i = 0; i < std::size(kFilters); ++i)
        options.push_back(
            {kFilters[i].name, required_argument, nullptr, kFirstFilter + static_cast<int>(i)});
    for (std::size_t i = 0; i < std::size(kOutputs); ++i)
        options.push_back({kOutputs[i], no_argument, nullptr, kFirstOutput + static_cast<int>(i)});
    return options;
}

const std::vector<option> kOptions = options_of_find();

}  // namespace

const Command find_command{
    "find", "find [--no-wait] [--exact] DIR YY [FILTER...] [--csv | --vcard | --count]",
    "  find    prints the persons who are what the filters ask, in the name\n"
    "          browser's order: --name TEXT (the name contains it), --age,\n"
    "          --height, --weight RANGE (N, N-M, N- or -M), --sex male|female,\n"
    "          --dir NAME (filed under it), --state, --city, --occupation,\n"
    "          --race VALUE (equal to it), --about WORD (in the README lines);\n"
    "          a * in TEXT, VALUE or WORD stands for any run of characters,\n"
    "          and their letters match by their base letters, case and accents\n"
    "          aside; with --exact, and always in --dir, as the reader matches\n"
    "          names (only a-z without case). Filters of different kinds must\n"
    "          all hold; one kind given twice takes either value. The listing's\n"
    "          rows, CSV as dump writes it, vCards, or their number; status 1\n"
    "          when nobody matches.\n",
    kOptions, run};

}  // namespace rectool

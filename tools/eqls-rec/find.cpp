/*
 * Turns find's options into conditions on person records and prints the persons who meet them.
 * find_options numbers the filters and output formats for getopt_long, and find_request takes the
 * numbers back to pick an entry of kFilters or an output. run_find then locks the folder, opens
 * the files, searches and prints. The search and print_found both go through the shared studptr,
 * so the person file has to be open before either runs.
 */
#include "find.hpp"

#include <algorithm>
#include <map>
#include <string_view>

#include "card_text.hpp"
#include "common.hpp"
#include "cp437_text.hpp"
#include "data/records.hpp"
#include "dump.hpp"
#include "listing_text.hpp"
#include "reader_session.hpp"
#include "replacement.hpp"
#include "vcard.hpp"

namespace rectool {
namespace {

using rec::Condition;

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
// Has to stay above the filters' numbers, as find_request tells the two apart by this bound alone;
// from 512 there is room for 128 filters.
constexpr int kFirstOutput = 640;
constexpr const char* kOutputs[] = {"csv", "vcard", "count"};  // FindOutput::Csv on

// A whole number of digits only, small enough for any field.
bool whole_number(std::string_view text, std::int64_t& value) {
    // Eighteen digits make at most 999999999999999999, which 64 signed bits hold, so the sum below
    // cannot overflow.
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// N, N-M, N- or -M.
bool number_range(std::string_view text, rec::NumberRange& range) {
    // The first dash splits the text, so no number can be negative: "-30" is an upper end alone,
    // and "20-30-40" fails because "30-40" is not all digits.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return whole_number(text, range.low) && (range.high = range.low, true);
    const std::string_view low = text.substr(0, dash), high = text.substr(dash + 1);
    if (low.empty() && high.empty()) return false;
    // An end left out keeps the value that range came in with.
    if (!low.empty() && !whole_number(low, range.low)) return false;
    if (!high.empty() && !whole_number(high, range.high)) return false;
    return range.low <= range.high;
}

// Adds the value of one filter option to its condition; false with why.
bool add_value(const Filter& filter, const std::string& value, Condition& c, std::string& why) {
    const std::string option = std::string("--") + filter.name;
    switch (filter.kind) {
        case Condition::InRange: {
            rec::NumberRange range;
            if (!number_range(value, range)) {
                why = option + " takes N, N-M, N- or -M (whole numbers, N no more than M), not '" +
                      value + "'";
                return false;
            }
            // A repeated option adds a range to the same condition: --age 20-25 --age 40 leaves 20
            // to 25 and 40 to 40.
            c.ranges.push_back(range);
            return true;
        }
        case Condition::Marked: {
            const std::string sex = fold_case(value);
            if (sex != "MALE" && sex != "FEMALE") {
                why = option + " takes male or female, not '" + value + "'";
                return false;
            }
            const rec::FieldId mark = sex == "MALE" ? rec::MALE_MARK : rec::FEMALE_MARK;
            // Each mark goes in once, however often its value is given; male and female together
            // leave both marks in the condition.
            if (std::find(c.fields.begin(), c.fields.end(), mark) == c.fields.end())
                c.fields.push_back(mark);
            return true;
        }
        case Condition::Contains:
        case Condition::Equals:
        case Condition::Filed:
            break;
    }
    // An empty text is part of any text, so it would narrow nothing; Equals and Filed let an empty
    // value through.
    if (filter.kind == Condition::Contains && value.empty()) {
        why = option + " takes a text that is not empty";
        return false;
    }
    std::string text;
    TextFault fault;
    if (!utf8_to_cp437(value, text, fault)) {
        why = option + " takes text that code page 437 can write: " + fault.reason;
        return false;
    }
    c.texts.push_back(text);
    return true;
}

void put_text(const std::string& text, std::FILE* out) {
    std::fwrite(text.data(), 1, text.size(), out);
}

// The persons found, as the request asks; the person file is open.
void print_found(const std::vector<int>& found, FindOutput output, std::FILE* out) {
    // The count comes from the list alone, so no record is read for it.
    if (output == FindOutput::Count) return put_text(std::to_string(found.size()) + "\n", out);
    if (output == FindOutput::Rows) return print_rows(found, Format::Text, out);
    if (output == FindOutput::Csv) put_text(person_csv_header(), out);
    char record[rec::kRecordSize];
    for (int r : found) {
        // Record numbers need not follow each other in the file, so each record is sought by its
        // own offset; the one buffer is overwritten every round.
        studptr.seek(rec::person_offset(r));
        studptr.read(record, sizeof record);
        const std::string_view bytes(record, sizeof record);
        put_text(output == FindOutput::Csv ? person_csv_row(bytes) : vcard(card_groups(bytes)),
                 out);
    }
}

}  // namespace

std::vector<option> find_options() {
    std::vector<option> options;
    // With a null flag getopt_long returns the last member itself, so --name comes back as 512 and
    // --age as 513.
    for (std::size_t i = 0; i < std::size(kFilters); ++i)
        options.push_back(
            {kFilters[i].name, required_argument, nullptr, kFirstFilter + static_cast<int>(i)});
    for (std::size_t i = 0; i < std::size(kOutputs); ++i)
        options.push_back({kOutputs[i], no_argument, nullptr, kFirstOutput + static_cast<int>(i)});
    return options;
}

bool find_request(const std::vector<std::pair<int, std::string>>& options, FindRequest& request,
                  std::string& why) {
    std::map<int, std::size_t> condition_of;  // filter id to its place in conditions
    for (const auto& [id, value] : options) {
        if (id >= kFirstOutput) {
            // Rows has no option of its own, hence the 1 added: 640 gives Csv and 642 gives Count.
            const auto output = static_cast<FindOutput>(id - kFirstOutput + 1);
            // Rows here means that no format was chosen yet; the same format given twice is
            // accepted.
            if (request.output != FindOutput::Rows && request.output != output) {
                why = "choose one of --csv, --vcard and --count";
                return false;
            }
            request.output = output;
            continue;
        }
        const Filter& filter = kFilters[id - kFirstFilter];
        // emplace leaves an existing entry alone, so at holds the place of the kind's first
        // condition. With --age 20-25 --city X --age 40, age gets place 0 and city 1, and the
        // second age finds 0 again. A place stays valid when the vector grows, where a pointer
        // would not.
        const auto [at, fresh] = condition_of.emplace(id, request.conditions.size());
        if (fresh) request.conditions.push_back({filter.kind, filter.fields, {}, {}});
        if (!add_value(filter, value, request.conditions[at->second], why)) return false;
    }
    return true;
}

int run_find(const std::string& dir, const std::string& year, const FindRequest& request,
             std::FILE* out, std::FILE* err) {
    // Declared before the session, so it is destroyed after it and outlives the session's use of
    // the files.
    FolderLock lock;
    lock_for_reading(dir, lock, err);
    ReaderSession session(dir, year, err);
    if (!session.ready() || studopen("r") != 0) return 1;
    const std::vector<int> found = rec::find_persons(studptr, totalstud, request.conditions);
    // Nobody found prints nothing, not even a CSV header; a count is 0.
    if (!found.empty() || request.output == FindOutput::Count)
        print_found(found, request.output, out);
    // The notice goes to err, which keeps it out of the rows or the count on out.
    if (found.empty()) std::fprintf(err, "eqls-rec: find: nobody matches\n");
    return found.empty() ? 1 : 0;
}

}  // namespace rectool

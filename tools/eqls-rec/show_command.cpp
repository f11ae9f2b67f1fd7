// eqls-rec show: the personal data card of main-menu entry 1 on standard
// output, from the data core's lookup: as text, as a CSV row, as a vCard.
#include <algorithm>
#include <string>
#include <string_view>

#include "card_text.hpp"
#include "command.hpp"
#include "data/messages.hpp"
#include "dump.hpp"
#include "reader_files.hpp"
#include "vcard.hpp"

namespace rectool {
namespace {

constexpr option kOptions[] = {kNoWaitOption,
                               {"csv", no_argument, nullptr, kCsv},
                               {"vcard", no_argument, nullptr, kVcard},
                               {"name", required_argument, nullptr, kName}};

constexpr int kNameRoom = 29;  // the name field's columns
constexpr int kIdRoom = 6;     // the identifier field's

// Filled in two steps: run sets by_name from the options first, since that decides how many
// operands are expected, and takes the identifier from the operands only after they are checked.
struct PersonQuery {
    bool by_name = false;
    std::string text;  // the identifier or the name, UTF-8
};

// The record found as entry 1 finds it, into record; false after the
// reader's message.
bool look_up(ReaderFiles& files, const PersonQuery& query, char (&record)[rec::kRecordSize],
             std::FILE* err) {
    std::string text;
    const int room = query.by_name ? kNameRoom : kIdRoom;
    const bool typed = as_typed(query.text, room, text);
    // A query that as_typed turns down becomes -1 without a search, so it gets the same message as
    // one that no record matches.
    const int r = !typed          ? -1
                  : query.by_name ? core::find_name(files.persons(), text.c_str())
                                  : core::find_identifier(files.persons(), text.c_str());
    if (r < 0) {
        tell(err, query.by_name ? message::kNoSuchPerson : message::kNoSuchIdentifier);
        return false;
    }
    core::read_person(files.persons(), r, record);
    return true;
}

int run(const Parsed& p, std::FILE* out, std::FILE* err) {
    PersonQuery query;
    // Each --name overwrites the one before it in p.options, so the last one counts.
    for (const auto& [id, value] : p.options)
        if (id == kName) query = {true, value};
    const bool both = std::count_if(p.options.begin(), p.options.end(), [](const auto& o) {
                          return o.first == kCsv || o.first == kVcard;
                      }) > 1;
    if (both) return usage_error(err, "show: choose one of --csv and --vcard");
    // by_name tells an empty name from no --name at all; it is refused here, before the record
    // files are opened.
    if (query.by_name && query.text.empty()) return usage_error(err, "show: --name needs a name");
    int status = 0;
    // With --name there is no identifier operand, so two operands are asked for instead of three.
    if (!folder_and_year("show", p, query.by_name ? 2 : 3,
                         query.by_name ? "the folder and the year code"
                                       : "the folder, the year code and the identifier",
                         err, status))
        return status;
    if (!query.by_name) query.text = p.operands[2];
    ReaderFiles files(p.operands[0], p.operands[1], wait_of(p), err);
    char stud[rec::kRecordSize];
    // look_up runs only once files is ready; whichever of the two fails, nothing has been written
    // to out.
    if (!files.ready() || !look_up(files, query, stud, err)) return 1;
    // The size is given because a field's text ends at a NUL inside the record; a view made from
    // the pointer alone would stop at the first one.
    const std::string_view record(stud, sizeof stud);
    std::string text;
    switch (format_of(p)) {
        case Format::Text:
            text = card_text(card_groups(record));
            break;
        case Format::Csv: {
            // Made without a stream, csv keeps its lines in memory, so text() gives header and row
            // together for the single write below.
            TextOutput csv;
            write_person_csv_header(csv);
            write_person_csv_row(record, csv);
            text = csv.text();
            break;
        }
        case Format::Vcard:
            text = vcard(card_groups(record));
            break;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    return 0;
}

}  // namespace

const Command show_command{
    "show", "show [--csv | --vcard] [--no-wait] DIR YY {ID | --name NAME}",
    "  show    prints the personal data card of the person with identifier\n"
    "          ID or name NAME: label and value a line, a CSV row that build\n"
    "          reads back, or a vCard 4.0.\n",
    kOptions, run};

}  // namespace rectool

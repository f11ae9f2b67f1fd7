/*
 * Gathers directory names in either of two ways, both through a NameList whose take gives the
 * result. PersonDirectories::add puts four fields of a person's record into its list, and what
 * that list refuses waits in found_ until take passes it on. read_directory_names cuts a text into
 * lines and converts each one, noting a refusal and going on, so one bad line does not hide the
 * next.
 */
#include "directories.hpp"

#include <algorithm>
#include <string_view>

#include "csv_reader.hpp"
#include "text/cp437_text.hpp"

namespace rectool {

namespace {

// One field's value into list, its key read from the record.
template <rec::FieldId Id>
void add_value(NameList& list, const char* record, int line) {
    // Must be constexpr: f.room is a template argument of record_key below.
    constexpr rec::Field f = rec::kFields[Id];
    // Made once, not measured again for every value.
    constexpr std::string_view field = f.name;
    const char* at = record + f.offset;
    const NameKey key = record_key<f.room>(at);
    if (key.size > 0) list.add({at, static_cast<std::size_t>(key.size)}, key, line, field, Id);
}

}  // namespace

void PersonDirectories::add(const PersonRecords& persons, int person,
                            const std::array<int, rec::kFieldCount>& lines) {
    const char* record = persons.records().data() + rec::kRecordSize * person;
    add_value<rec::STATE>(list_, record, lines[rec::STATE]);
    add_value<rec::CITY>(list_, record, lines[rec::CITY]);
    add_value<rec::OCCUPATION>(list_, record, lines[rec::OCCUPATION]);
    add_value<rec::RACE>(list_, record, lines[rec::RACE]);
}

std::vector<std::string> PersonDirectories::take(Refusals& refusals) {
    refusals.add_all(found_);
    return list_.take();
}

std::vector<std::string> read_directory_names(const Source& source, Refusals& refusals,
                                              Transliteration& letters) {
    NameList list(source.path, refusals);
    std::string_view text = source.text;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    for (int line = 1; !text.empty(); ++line) {
        // The last line may lack its LF: find then gives npos, and the smaller value, the size,
        // takes the rest. For "a\nb" the steps remove 2 bytes, then 1.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Only the CR of a CR LF goes here, so a CR still found below is a lone one.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::string name;
        text::TextFault fault;
        // The order gives each line at most one refusal, and name is used only after convert has
        // succeeded. An empty line adds nothing but still counts, which keeps the line numbers
        // true to the file.
        if (raw.find('\r') != std::string_view::npos)
            refusals.add(source.path, line, "directory", kLoneCr);
        else if (!letters.convert(raw, name, fault, source.path, line, "directory", 0))
            refusals.add(source.path, line, "directory", letters.reason(raw, fault));
        else if (text::find_control(raw, fault))
            refusals.add(source.path, line, "directory", fault.reason);
        else if (!name.empty())
            list.add(name, line, "directory");
    }
    return list.take();
}

}  // namespace rectool

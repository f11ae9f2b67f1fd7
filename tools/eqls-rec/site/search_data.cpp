/*
 * Builds the scripts behind the search: data parts holding one array per person, and the find
 * script with its letter tables. append_person fixes the place of each value in a row, so the
 * script that reads the rows must change along with it. Text goes out as strings of byte values,
 * folded through the same base forms that find_script writes out as tables, so that both sides of
 * a comparison match.
 */
#include "site/search_data.hpp"

#include <cstring>
#include <string_view>

#include "data/person_filter.hpp"
#include "site/find_js.hpp"
#include "site/html_text.hpp"
#include "text/case_fold.hpp"
#include "text/cp437_text.hpp"
#include "text/letter_base.hpp"
#include "text/utf8.hpp"

namespace rectool::site {
namespace {

// Bytes as a script string of the characters U+0000 to U+00FF that have
// their values: the script compares them as find compares bytes.
void append_bytes(std::string& out, std::string_view bytes) {
    // A byte such as 0x82 goes out as U+0082, not as the letter code page 437 gives it, so one
    // script character stands for one byte.
    std::string text;
    for (char c : bytes) text::utf8::append(text, static_cast<unsigned char>(c));
    append_json(out, text);
}

// The bytes as find folds them by their base forms.
std::string base_folded(std::string_view bytes) {
    const auto& forms = text::cp437_bases();
    std::string out;
    for (char c : bytes) {
        const text::BaseForm& f = forms[static_cast<unsigned char>(c)];
        // A base form has a size of its own, so the folded text need not be as long as the field.
        out.append(f.bytes, f.size);
    }
    return out;
}

void append_text(std::string& out, const char* record, rec::FieldId id, const SiteOptions& o) {
    // null marks a field that is left out, which the script can tell from an empty one, written as
    // an empty string.
    if (!o.shown(id)) return out.append("null"), void();
    append_bytes(out, base_folded(core::field_text(record, id)));
}

void append_number(std::string& out, const char* record, rec::FieldId id, const SiteOptions& o) {
    std::int64_t n = -1;
    if (!o.shown(id)) return out.append("null"), void();
    // A shown field without a readable number is written as -1. It is set again here, so that
    // nothing a failed call left in n gets out.
    if (!core::field_number(core::field_text(record, id), n)) n = -1;
    out.append(std::to_string(n));
}

// Whether the slice at offset starts inside a field that is left out: its
// text would tell that field.
bool slice_shown(int offset, const SiteOptions& o) {
    for (int id = 0; id < rec::kFieldCount; ++id) {
        const rec::Field& f = rec::kFields[id];
        // The range is half open: an offset equal to f.offset + f.room no longer belongs to this
        // field. A slice that starts in no field at all is shown.
        if (offset >= f.offset && offset < f.offset + f.room) return o.shown(rec::FieldId(id));
    }
    return true;
}

void append_person(std::string& out, const char* record, const SitePerson& p,
                   const SiteOptions& o) {
    out.push_back('[');
    append_json(out, p.idno);
    out.push_back(',');
    // A name left out becomes an empty string rather than being skipped, as the values after it
    // are found by their place.
    append_json(out, o.shown(rec::NAME) ? p.name : "");
    out.push_back(',');
    append_json(out, p.stem);
    out.push_back(',');
    append_text(out, record, rec::NAME, o);
    for (rec::FieldId id : {rec::AGE, rec::HEIGHT, rec::WEIGHT}) {
        out.push_back(',');
        append_number(out, record, id, o);
    }
    out.push_back(',');
    int sex = 0;
    // Bit 1 is the male mark and bit 2 the female one: both give 3, and neither, or both left out,
    // gives 0.
    if (o.shown(rec::MALE_MARK) && !core::field_text(record, rec::MALE_MARK).empty()) sex |= 1;
    if (o.shown(rec::FEMALE_MARK) && !core::field_text(record, rec::FEMALE_MARK).empty()) sex |= 2;
    out.append(std::to_string(sex));
    for (rec::FieldId id : {rec::STATE, rec::CITY, rec::OCCUPATION, rec::RACE}) {
        out.push_back(',');
        append_text(out, record, id, o);
    }
    // The listing's seven slices, as the reader compares them: a-z as A-Z.
    out.append(",[");
    for (int k = 0; k < rec::kSlices; ++k) {
        const char* slice = record + rec::slice_offset(k);
        const void* nul = std::memchr(slice, '\0', rec::kSliceLen);
        // A slice that fills its kSliceLen bytes has no NUL, and then the whole length is taken;
        // the search never runs past the slice.
        std::string text(slice, nul ? static_cast<const char*>(nul) - slice : rec::kSliceLen);
        // The text is emptied but still written, so the slices after it keep their index.
        if (!slice_shown(rec::slice_offset(k), o)) text.clear();
        for (char& c : text) c = static_cast<char>(fold::upper(static_cast<unsigned char>(c)));
        if (k) out.push_back(',');
        append_bytes(out, text);
    }
    out.append("],[");
    bool first = true;
    for (rec::FieldId id : {rec::README1, rec::README2, rec::README3, rec::README4, rec::README5}) {
        // Unlike the fields above, a line left out is skipped, so this array gets shorter and the
        // index in it does not tell which line it was.
        if (!o.shown(id)) continue;
        if (!first) out.push_back(',');
        first = false;
        append_text(out, record, id, o);
    }
    out.append("]]");
}

}  // namespace

void data_script(const core::Persons& persons, const std::vector<SitePerson>& order,
                 std::size_t part, const SiteOptions& options, std::string& out) {
    out.append("eqlsData(" + std::to_string(part) + ",[");
    // Parts count from 1: part 2 starts at index 4096 and ends before 8192 or at the end of the
    // order. Part 0 would wrap around, as the type is unsigned.
    const std::size_t first = (part - 1) * kDataPart;
    char record[rec::kRecordSize];
    for (std::size_t i = first; i < order.size() && i < first + kDataPart; ++i) {
        core::read_person(persons, order[i].record, record);
        if (i > first) out.append(",\n");
        append_person(out, record, order[i], options);
    }
    out.append("]);\n");
}

std::string find_script(std::size_t parts) {
    // Each code point of the Basic Multilingual Plane that find takes, as
    // its base form and as its code page 437 byte.
    std::string bases = "{", bytes = "{";
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        // Surrogates are not characters and have no UTF-8 form.
        if (cp >= 0xD800 && cp < 0xE000) continue;
        std::string one;
        text::utf8::append(one, cp);
        text::BaseForm form;
        if (text::code_point_base(cp, form)) {
            // A size above 1 means that an entry already follows the opening brace, so a comma is
            // due.
            if (bases.size() > 1) bases.push_back(',');
            append_json(bases, one);
            bases.push_back(':');
            append_bytes(bases, std::string_view(form.bytes, form.size));
        }
        std::string cp437;
        text::TextFault fault;
        if (text::utf8_to_cp437(one, cp437, fault) && cp437.size() == 1) {
            if (bytes.size() > 1) bytes.push_back(',');
            append_json(bytes, one);
            bytes.push_back(':');
            append_bytes(bytes, cp437);
        }
    }
    // Each byte's base form, for the parts of a value between its stars.
    std::string forms = "[";
    // All 256 bytes get an entry, in order, so the script can index the array by the byte's value.
    for (int b = 0; b < 256; ++b) {
        const text::BaseForm& f = text::cp437_bases()[static_cast<std::size_t>(b)];
        if (b) forms.push_back(',');
        append_bytes(forms, std::string_view(f.bytes, f.size));
    }
    // The tables' closing brackets are added here, and their variables are set before kFindCode.
    return std::string("\"use strict\";\nvar EQLS_PARTS=") + std::to_string(parts) +
           ";\nvar EQLS_BASES=" + bases + "};\nvar EQLS_BYTES=" + bytes +
           "};\nvar EQLS_FORMS=" + forms + "];\n" + kFindCode;
}

}  // namespace rectool::site

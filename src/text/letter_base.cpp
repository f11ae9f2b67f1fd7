#include "text/letter_base.hpp"

#include <array>
#include <cstring>

#include "text/case_fold.hpp"
#include "text/cp437.hpp"
#include "text/utf8.hpp"

namespace text {
namespace {

// The base letters, in capitals, of U+00C0 to U+017F (Latin-1 Supplement's
// letters and Latin Extended-A); empty for the two signs among them, × and ÷.
// A letter that decomposes into a letter and accents has that letter; the
// others their usual replacement (Ø as O, Ł as L, Ð as D, ı as I, Þ as TH).
constexpr char32_t kLatinFirst = 0x00C0;
constexpr const char* kLatin[] = {
    "A", "A", "A",  "A",  "A", "A", "AE", "C", "E", "E",  "E",  "E",  "I", "I", "I",  "I",
    "D", "N", "O",  "O",  "O", "O", "O",  "",  "O", "U",  "U",  "U",  "U", "Y", "TH", "SS",
    "A", "A", "A",  "A",  "A", "A", "AE", "C", "E", "E",  "E",  "E",  "I", "I", "I",  "I",
    "D", "N", "O",  "O",  "O", "O", "O",  "",  "O", "U",  "U",  "U",  "U", "Y", "TH", "Y",
    "A", "A", "A",  "A",  "A", "A", "C",  "C", "C", "C",  "C",  "C",  "C", "C", "D",  "D",
    "D", "D", "E",  "E",  "E", "E", "E",  "E", "E", "E",  "E",  "E",  "G", "G", "G",  "G",
    "G", "G", "G",  "G",  "H", "H", "H",  "H", "I", "I",  "I",  "I",  "I", "I", "I",  "I",
    "I", "I", "IJ", "IJ", "J", "J", "K",  "K", "K", "L",  "L",  "L",  "L", "L", "L",  "L",
    "L", "L", "L",  "N",  "N", "N", "N",  "N", "N", "'N", "NG", "NG", "O", "O", "O",  "O",
    "O", "O", "OE", "OE", "R", "R", "R",  "R", "R", "R",  "S",  "S",  "S", "S", "S",  "S",
    "S", "S", "T",  "T",  "T", "T", "T",  "T", "U", "U",  "U",  "U",  "U", "U", "U",  "U",
    "U", "U", "U",  "U",  "W", "W", "Y",  "Y", "Y", "Z",  "Z",  "Z",  "Z", "Z", "Z",  "S",
};
constexpr char32_t kLatinEnd = kLatinFirst + std::size(kLatin);

// Letters past those: the code page's f with a hook, Romanian's
// comma-below letters, and the Greek letters that compare as a letter of the
// other case that the code page holds (the micro sign is a Greek mu).
struct Other {
    char32_t cp;
    char32_t as;  // the character it compares as
};
constexpr Other kOthers[] = {
    {0x0192, 'F'},    {0x0218, 'S'},    {0x0219, 'S'},    {0x021A, 'T'},    {0x021B, 'T'},
    {0x0391, 0x03B1}, {0x03B3, 0x0393}, {0x03A0, 0x03C0}, {0x03C3, 0x03A3}, {0x03C2, 0x03A3},
    {0x039C, 0x00B5}, {0x03BC, 0x00B5}, {0x03A4, 0x03C4}, {0x03C6, 0x03A6}, {0x03B8, 0x0398},
    {0x03C9, 0x03A9}, {0x0394, 0x03B4}, {0x0395, 0x03B5},
};

bool is_combining_accent(char32_t cp) {
    return cp >= 0x0300 && cp <= 0x036F;
}

BaseForm form_of(std::string_view letters) {
    BaseForm form;
    form.size = static_cast<std::uint8_t>(letters.size());
    std::memcpy(form.bytes, letters.data(), letters.size());
    return form;
}

// A letter's form from the letter tables; false for any other character.
bool letter_form(char32_t cp, BaseForm& form) {
    if (cp >= kLatinFirst && cp < kLatinEnd && kLatin[cp - kLatinFirst][0] != '\0') {
        form = form_of(kLatin[cp - kLatinFirst]);
        return true;
    }
    for (const Other& o : kOthers) {
        if (o.cp != cp) continue;
        const char as =
            static_cast<char>(o.as < 0x80 ? static_cast<int>(o.as) : cp437_from_unicode(o.as));
        form = form_of({&as, 1});
        return true;
    }
    return false;
}

const std::array<BaseForm, 256> kCp437Forms = [] {
    std::array<BaseForm, 256> forms{};
    for (std::size_t b = 0; b < forms.size(); ++b) {
        const char32_t glyph = cp437_glyph(static_cast<unsigned char>(b));
        if (b >= 0x80 && letter_form(glyph, forms[b])) continue;
        const char same = static_cast<char>(fold::upper(static_cast<int>(b)));
        forms[b] = form_of({&same, 1});
    }
    return forms;
}();

}  // namespace

const std::array<BaseForm, 256>& cp437_bases() {
    return kCp437Forms;
}

bool code_point_base(char32_t cp, BaseForm& form) {
    if (is_combining_accent(cp)) {
        form = BaseForm{};
        return true;
    }
    const int byte = cp437_from_unicode(cp);
    if (byte >= 0) {
        form = kCp437Forms[static_cast<std::size_t>(byte)];
        return true;
    }
    return letter_form(cp, form);
}

bool utf8_to_base(std::string_view utf8, std::string& out, TextFault& fault) {
    out.clear();
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::decode(utf8, at, cp);
        BaseForm form;
        if (len == 0) {
            fault = {at, "not valid UTF-8"};
            return false;
        }
        if (cp == 0) {
            fault = {at, "a NUL character cannot be stored"};
            return false;
        }
        if (!code_point_base(cp, form)) {
            fault = {at, describe_character(cp) + " has no code page 437 form and no base letter"};
            return false;
        }
        out.append(form.bytes, form.size);
        at += len;
    }
    return true;
}

}  // namespace text

/*
 * Escapes values byte by byte for the place they are written to: append_html and append_json add
 * to the caller's buffer, while mailto_href returns a whole link target. Both appending functions
 * leave other UTF-8 sequences intact, since what they replace is ASCII, apart from two three-byte
 * characters in append_json. is_email_address has to accept an address before it goes to
 * mailto_href.
 */
#include "site/html_text.hpp"

#include <cstring>

namespace rectool::site {

void append_html(std::string& out, std::string_view utf8) {
    // Start of the run not yet copied. For a<b, "a" and the reference go out at i = 1, from
    // becomes 2, and the append after the loop adds "b".
    std::size_t from = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char* ref = nullptr;
        switch (utf8[i]) {
            case '&':
                ref = "&amp;";
                break;
            case '<':
                ref = "&lt;";
                break;
            case '>':
                ref = "&gt;";
                break;
            case '"':
                ref = "&quot;";
                break;
            case '\'':
                ref = "&#39;";
                break;
            default:
                continue;
        }
        out.append(utf8.substr(from, i - from));
        out.append(ref);
        from = i + 1;
    }
    out.append(utf8.substr(from));
}

void append_json(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the c < 0x20 test
        // below as control characters.
        const auto c = static_cast<unsigned char>(utf8[i]);
        // U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
        if (c == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
            (utf8[i + 2] == '\xA8' || utf8[i + 2] == '\xA9')) {
            out.append(utf8[i + 2] == '\xA8' ? "\\u2028" : "\\u2029");
            // The loop's own ++i steps over the third byte.
            i += 2;
            continue;
        }
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            out.append("\\u00");
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    out.push_back('"');
}

namespace {

// strchr also finds the string's terminating zero, so '\0' is ruled out before the call.
bool atom_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("!#$%&'*+/=?^_`{|}~-", c));
}

bool label_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Parts between dots, none empty, each of the characters ok takes.
template <typename Ok>
bool dotted(std::string_view text, Ok ok, bool labels) {
    if (text.empty()) return false;
    std::size_t start = 0;
    // Runs one step past the end so that the last part is checked like the others: "a.b" closes
    // parts at i = 1 and i = 3, and "a." fails on an empty one.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '.') {
            if (!ok(text[i])) return false;
            continue;
        }
        const std::string_view part = text.substr(start, i - start);
        if (part.empty()) return false;
        if (labels && (part.size() > 63 || part.front() == '-' || part.back() == '-')) return false;
        start = i + 1;
    }
    return true;
}

}  // namespace

bool is_email_address(std::string_view text) {
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos)
        return false;
    const std::string_view local = text.substr(0, at), domain = text.substr(at + 1);
    return local.size() <= 64 && domain.size() <= 253 && dotted(local, atom_char, false) &&
           domain.find('.') != std::string_view::npos && dotted(domain, label_char, true);
}

std::string mailto_href(std::string_view address) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string href = "mailto:";
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || std::strchr("@.-_~", c);
        if (plain && c != '\0') {
            href.push_back(c);
        } else {
            // Quotes and & end up here as well, so the result can stand in an attribute without
            // append_html; + becomes %2B.
            href.push_back('%');
            href.push_back(kHex[u >> 4]);
            href.push_back(kHex[u & 15]);
        }
    }
    return href;
}

}  // namespace rectool::site

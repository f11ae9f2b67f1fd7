/*
 * Turns identifiers into file names that hold no capital letters, and spreads those names over a
 * fixed number of folders. An identifier is first escaped into a stem; the stem's hash picks the
 * folder, and a set of names already given out adds a number to repeats. The same stem leads to
 * the same folder in every run, but a numbered name depends on the order in which identifiers are
 * taken.
 */
#include "site/file_names.hpp"

#include <cstdint>

namespace rectool::site {

std::string file_stem(std::string_view idno) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string stem;
    for (char c : idno) {
        // Unsigned, because a byte of 128 or more may be negative as a char and would then index
        // before kHex.
        const auto u = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            stem.push_back(c);
        } else if (c >= 'A' && c <= 'Z') {
            stem.push_back('_');
            stem.push_back(static_cast<char>(c - 'A' + 'a'));
        } else {
            // "@I1@" becomes "-40_i1-40", as @ is byte 0x40.
            stem.push_back('-');
            stem.push_back(kHex[u >> 4]);
            stem.push_back(kHex[u & 15]);
        }
    }
    // An empty identifier still names a file.
    return stem.empty() ? "-" : stem;
}

std::string card_folder_name(int folder) {
    static constexpr char kHex[] = "0123456789abcdef";
    // The high digit comes first and is kept even when zero: 10 gives "0a", 255 gives "ff".
    return {kHex[(folder >> 4) & 15], kHex[folder & 15]};
}

std::string card_folder(std::string_view stem) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    // Unsigned 32-bit arithmetic wraps on overflow, as this hash needs, and the unsigned byte
    // keeps the result the same where char is signed.
    for (char c : stem) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return card_folder_name(static_cast<int>(hash % kCardFolders));
}

std::string FileStems::take(std::string_view idno) {
    const std::string stem = file_stem(idno);
    std::string name = stem;
    // A stem never holds a dot, which is escaped as -2e, so a numbered name cannot equal another
    // identifier's stem.
    for (int n = 2; !taken_.insert(name).second; ++n) name = stem + "." + std::to_string(n);
    return name;
}

}  // namespace rectool::site

/*
 * Splits a command line into words in one pass over its characters, expanding the {name}s of a
 * word only once the word has ended, so that blanks, quotes or && inside a value neither split it
 * nor turn into marks.
 */
#include "command_line.hpp"

#include "rec_rows.hpp"

namespace bench {

std::vector<std::string> command_words(const std::string& line,
                                       const std::map<std::string, std::string>& values) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word.empty() so that '' still gives an empty word, while a run of blanks
    // gives none.
    bool in_word = false;
    const auto end_word = [&] {
        if (in_word) words.push_back(expand(word, values));
        word.clear();
        in_word = false;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            end_word();
        } else if (c == '|') {
            end_word();
            words.push_back(kPipe);
        } else if (c == '&' && i + 1 < line.size() && line[i + 1] == '&') {
            end_word();
            words.push_back(kAndThen);
            ++i;
        } else if (c == '\'' || c == '"') {
            in_word = true;
            std::size_t j = i + 1;
            for (; j < line.size() && line[j] != c; ++j) {
                // Only a quote or a backslash loses the backslash before it: "a\"b" gives a"b,
                // while "\n" keeps both characters.
                if (c == '"' && line[j] == '\\' && j + 1 < line.size() &&
                    (line[j + 1] == '"' || line[j + 1] == '\\'))
                    ++j;
                word += line[j];
            }
            if (j == line.size()) return {};
            i = j;
        } else {
            in_word = true;
            word += c;
        }
    }
    end_word();
    return words;
}

}  // namespace bench

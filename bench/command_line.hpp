// A command line as a publisher types it, taken apart the way a shell takes
// it apart, so that its programs can be started directly, as the shell would
// start them: no shell of its own on either side of a comparison.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bench {

// The words that stand between two pipelines and between two programs of a
// pipeline; no word of a command line is either.
inline const std::string kAndThen = "\x01&&";
inline const std::string kPipe = "\x01|";

// The words of line: blanks part them, '...' quotes exactly and "..." up to
// a backslash before " or \, "&&" and "|" outside quotes become kAndThen and
// kPipe; then every {name} of values in a word is replaced by its value (see
// expand), so that a value is one word whatever it holds. Empty when a quote
// is not closed.
std::vector<std::string> command_words(const std::string& line,
                                       const std::map<std::string, std::string>& values);

}  // namespace bench

// What the terminal says about its cursor style, learned from its answers
// among the keys, and which style the program's exits give back.
#pragma once

#include <array>
#include <deque>
#include <string>

#include "screen/console/answer_scanner.hpp"

namespace con {

// The cursor style an exit gives back: none, a style 0-6 (0 the
// terminal's default), or the one the terminal is still to name.
constexpr int kCursorStyles = 7;
constexpr int kNoStyle = -1;
constexpr int kAwaitStyle = kCursorStyles;

// The sequence that sets each style 0-6, for the exits that give one back.
using StyleSequences = std::array<std::string, kCursorStyles>;

class StyleAnswer {
public:
    // Whether the request is still to go out; true once.
    bool ask();
    // One code the terminal library read: a byte, or a function key (above
    // 255), which ends any answer that was thought to be coming.
    void take(int code);
    // The read that was to bring the rest of an answer timed out.
    void pause();
    bool has_key() const { return !keys_.empty(); }
    int next_key();
    // How long the next read may wait before pause(), in milliseconds; -1
    // when it may wait for ever. A held escape is a key unless more input
    // is there already; a longer start of an answer gets escape_delay.
    int read_timeout(int escape_delay) const;

    // The style exits give back where the program changed it.
    int give_back(bool changed) const;
    // The last mode state the terminal reported.
    AnswerScanner::ModeReport mode_report() const { return scanner_.mode_report(); }
    // The first exit or suspend waited for the answer and gave `style` back:
    // no later one waits.
    void waited(int style);

private:
    void add(const AnswerScanner::Keys& keys);

    AnswerScanner scanner_;
    std::deque<int> keys_;
    bool asked_ = false;
    bool waited_ = false;
    int waited_style_ = 0;
};

}  // namespace con

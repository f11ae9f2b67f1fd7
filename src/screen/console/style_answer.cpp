/*
 * Codes pass through a scanner that may hold back the start of an answer; the keys it releases
 * queue in order for next_key().
 */
#include "screen/console/style_answer.hpp"

namespace con {

bool StyleAnswer::ask() {
    if (asked_) return false;
    asked_ = true;
    return true;
}

void StyleAnswer::add(const AnswerScanner::Keys& keys) {
    for (int i = 0; i < keys.count; ++i) keys_.push_back(keys.bytes[i]);
    if (keys.mouse) keys_.push_back(keys.mouse);
}

void StyleAnswer::take(int code) {
    if (code > 255) {
        // Held bytes are released first, so they stay ahead of this key.
        add(scanner_.flush());
        keys_.push_back(code);
        return;
    }
    add(scanner_.feed(static_cast<unsigned char>(code)));
}

void StyleAnswer::pause() {
    add(scanner_.flush());
}

int StyleAnswer::next_key() {
    // The queue must not be empty; callers check has_key() first.
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

int StyleAnswer::read_timeout(int escape_delay) const {
    if (scanner_.held() == 0 || scanner_.sure()) return -1;
    return scanner_.held() == 1 ? 0 : escape_delay;
}

int StyleAnswer::give_back(bool changed) const {
    if (!changed) return kNoStyle;
    // A style the terminal named outranks one settled by waiting.
    if (scanner_.style() >= 0) return scanner_.style();
    if (waited_) return waited_style_;
    return asked_ && !scanner_.answered() ? kAwaitStyle : 0;
}

void StyleAnswer::waited(int style) {
    waited_ = true;
    waited_style_ = style;
}

}  // namespace con

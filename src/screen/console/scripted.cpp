/*
 * Stands in for keyboard and display by playing queued key codes and counting calls, placing the
 * view in parts whenever one is set.
 */
#include "screen/console/scripted.hpp"

namespace con {

void ScriptedBackend::keys(std::initializer_list<int> codes) {
    script_.insert(script_.end(), codes.begin(), codes.end());
}

void ScriptedBackend::type(const std::string& text) {
    // Reading as unsigned char keeps bytes above 127 positive.
    for (unsigned char c : text) script_.push_back(c);
}

void ScriptedBackend::show(const Screen&) {
    ++shows;
    if (parts_) parts_->place(rows);
}

int ScriptedBackend::read_key() {
    // Runs before the script is checked, so the callback can still add the key about to be read.
    if (on_read) on_read();
    if (parts_) parts_->place(rows);
    if (script_.empty())
        throw ScriptExhausted("the program read a key after its script of " +
                              std::to_string(reads) + " keys ran out");
    ++reads;
    int k = script_.front();
    script_.pop_front();
    return k;
}

}  // namespace con

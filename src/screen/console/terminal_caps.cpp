/*
 * Looks up terminal capabilities by name and returns their bytes as strings, leaving the writing
 * to the caller. The sequence functions need a current terminal, which usable_type does not leave
 * behind. A missing capability yields an empty string, so joined sequences simply lack that piece.
 */
#include "screen/console/terminal_caps.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace con::terminal_caps {
namespace {

// tputs passes its callback only the character, so the target string travels through this pointer,
// set only during padded().
std::string* g_collect = nullptr;

int collect(int c) {
    g_collect->push_back(static_cast<char>(c));
    return c;
}

// tigetstr's answer for a missing or cancelled capability.
bool present(const char* s) {
    return s != nullptr && s != reinterpret_cast<const char*>(-1);
}

std::string padded(const char* s) {
    std::string out;
    if (!present(s)) return out;
    g_collect = &out;
    tputs(s, 1, collect);
    g_collect = nullptr;
    return out;
}

const char* lookup(const char* cap) {
    return tigetstr(cap);
}

}  // namespace

bool usable_type(const char* type, std::string& why) {
    int err = 0;
    const std::string name = type ? type : "";
    if (name.empty()) {
        why = "TERM is not set; set it to your terminal's type, e.g. TERM=xterm-256color";
        return false;
    }
    // With an error pointer given, setupterm returns on failure instead of ending the process.
    if (setupterm(name.c_str(), STDOUT_FILENO, &err) != OK) {
        why = err == 0 ? "unknown terminal type '" + name + "'; try TERM=xterm-256color"
                       : "no terminal database found for '" + name + "'";
        return false;
    }
    const bool addressable = present(lookup("cup"));
    // The lookup has to come before this, which frees the description it reads.
    del_curterm(cur_term);
    if (!addressable) {
        why = "terminal type '" + name + "' cannot place the cursor; try TERM=xterm-256color";
        return false;
    }
    return true;
}

std::string sequence(const char* cap) {
    return padded(lookup(cap));
}

std::string sequence(const char* cap, int param) {
    const char* s = lookup(cap);
    return present(s) ? padded(tiparm(s, param)) : std::string();
}

std::string sequence(const char* cap, int param1, int param2) {
    const char* s = lookup(cap);
    return present(s) ? padded(tiparm(s, param1, param2)) : std::string();
}

std::string shell_state() {
    std::string s;
    for (const char* cap : {"sgr0", "op", "rmkx", "cnorm"}) s += sequence(cap);
    return s;
}

// Style 0 is the terminal's default; Se names a fixed style on many terminals.
std::string cursor_style(int style) {
    return style < 0 ? std::string() : sequence("Ss", style);
}

GiveBack give_back(bool on_alternate_screen, int height) {
    // CAN first: it cancels any sequence the terminal may be in the middle of.
    GiveBack out{"\x18", sequence("rmcup")};
    out.head += shell_state();
    // Without an alternate screen to leave, the cursor goes to the last row, counted from 0
    // (height 24 gives row 23), and the newline scrolls up a fresh line.
    if (!on_alternate_screen || out.tail.empty())
        out.tail = sequence("cup", height - 1, 0) + "\r\n";
    return out;
}

}  // namespace con::terminal_caps

// The terminal's capabilities as byte sequences, for what the terminal
// library does not do itself. The library's headers stay inside the
// implementation: its capability names are macros such as `bell` and `lines`.
#pragma once

#include <string>

namespace con::terminal_caps {

// Whether the library knows the terminal type and can place the cursor on
// it; why says what is wrong otherwise. Leaves no terminal set up.
bool usable_type(const char* type, std::string& why);
// The capability's sequence for the current terminal, padding done; empty
// when the terminal lacks it.
std::string sequence(const char* cap);
std::string sequence(const char* cap, int param);
std::string sequence(const char* cap, int param1, int param2);

// Attributes, cursor keys and cursor as a shell expects them.
std::string shell_state();
// The cursor style `style` (0 the terminal's default, 1-6 the styles of
// DECSCUSR); empty for a negative style or a terminal without the capability.
std::string cursor_style(int style);

// What a signal handler writes to hand the terminal back: `head` cancels an
// escape sequence cut off mid-way and sets the shell's state; the cursor's
// style goes between; `tail` is the shell's screen when the program is on
// the alternate one, or else the last row of a terminal `height` rows high
// for the shell to go on from.
struct GiveBack {
    std::string head;
    std::string tail;
};
GiveBack give_back(bool on_alternate_screen, int height);

}  // namespace con::terminal_caps

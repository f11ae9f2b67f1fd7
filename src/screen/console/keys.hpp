// Key codes as the keyboard reader delivers them: an ordinary key is its
// character code; an extended key is 0 on one read and its scan code on the next.
#pragma once

namespace key {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Escape = 27;

// Scan codes, the second code of an extended key.
namespace scan {
constexpr int F1 = 59;
constexpr int F10 = 68;
constexpr int Home = 71;
constexpr int Up = 72;
constexpr int PageUp = 73;
constexpr int Left = 75;
constexpr int Right = 77;
constexpr int End = 79;
constexpr int Down = 80;
constexpr int PageDown = 81;
constexpr int Insert = 82;
constexpr int Delete = 83;
}  // namespace scan

// How a backend reports an extended key in one value: the console splits it
// into 0 and the scan code.
constexpr int extended(int scan_code) {
    return 0x100 | scan_code;
}
constexpr bool is_extended(int k) {
    return (k & 0x100) != 0;
}
}  // namespace key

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
    return (k & 0x100) != 0 && k < 0x10000;
}

// Mouse input as one value beside the keys, where the reader asked for it: a
// press of the left button on a screen cell (1-based column and row, at most
// 255), or one notch of the wheel. Never a key code of the system.
namespace mouse {
constexpr int kPress = 1 << 16;
constexpr int kWheelUp = 2 << 16;
constexpr int kWheelDown = 3 << 16;
constexpr int press(int col, int row) {
    return kPress | (row > 255 ? 255 : row) << 8 | (col > 255 ? 255 : col);
}
constexpr bool is(int k) {
    return k >= kPress;
}
constexpr int kind(int k) {
    return k & ~0xffff;
}
constexpr int col(int k) {
    return k & 0xff;
}
constexpr int row(int k) {
    return (k >> 8) & 0xff;
}
}  // namespace mouse
}  // namespace key

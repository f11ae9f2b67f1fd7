// The terminal's answers to the cursor-style request, picked out of the key
// input wherever they arrive, so that they never reach the keys. The
// request is the status-string request for the cursor style (DECRQSS for
// DECSCUSR) followed by the primary device-attributes request, which every
// terminal answers: a device-attributes answer with no style answer before
// it means the terminal does not know the first request.
//
// Plain data and no allocation: a signal handler may run one too.
#pragma once

namespace con {

inline constexpr char kCursorStyleRequest[] = "\x1bP$q q\x1b\\\x1b[c";

class AnswerScanner {
public:
    // The most bytes a partly read answer holds back; a longer string
    // (DCS) is dropped whole, never typed.
    static constexpr int kMaxHeld = 32;
    // The bytes that turned out to be keys, in order.
    struct Keys {
        unsigned char bytes[kMaxHeld + 1];
        int count = 0;
    };

    // One byte of input.
    Keys feed(unsigned char byte);
    // No more input is waiting: what is held was typed, not answered,
    // unless it can only be an answer (sure), which is held on.
    Keys flush();
    // Bytes held back as the start of an answer.
    int held() const { return held_; }
    // The bytes held can start nothing but an answer (no key sends
    // ESC P digit $ or ESC [ ?): they are held for the rest however long it takes.
    bool sure() const;

    // Whether the terminal has answered either request.
    bool answered() const { return answered_; }
    // The cursor style the terminal reported (0-6), or -1.
    int style() const { return style_; }

private:
    enum class State { Ground, Escape, String, StringEscape, Csi, Attributes };
    void hold(unsigned char byte);
    void release(Keys& keys);
    void end_string();
    void take(unsigned char byte, Keys& keys);

    State state_ = State::Ground;
    unsigned char held_bytes_[kMaxHeld];
    int held_ = 0;
    bool overflow_ = false;  // the string outgrew held_bytes_
    bool answered_ = false;
    int style_ = -1;
};

}  // namespace con

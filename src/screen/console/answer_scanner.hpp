// The terminal's answers and reports, picked out of the key input wherever
// they arrive, so that they never reach the keys: the cursor style (the
// status-string request for DECSCUSR), the primary device attributes, the
// state of a mode (DECRQM), and mouse reports (SGR and the older X10 form).
// The cursor-style request is followed by the device-attributes request,
// which every terminal answers: a device-attributes answer with no style
// answer before it means the terminal does not know the first request.
//
// An answer is taken whole however long it is; the bytes of one that turns
// out to be none come out as keys, in order.
//
// Plain data and no allocation: a signal handler may run one too.
#pragma once

namespace con {

inline constexpr char kCursorStyleRequest[] = "\x1bP$q q\x1b\\\x1b[c";

class AnswerScanner {
public:
    // The most bytes of a partly read answer held back to be typed should it
    // turn out to be none; past them an answer is still read to its end, and
    // a string (DCS) or an answer that then goes wrong is dropped whole.
    static constexpr int kMaxHeld = 32;
    // What one byte of input (or a pause) gave: the bytes that turned out to
    // be keys, in order, or a mouse event (key::mouse_*) the byte completed.
    struct Keys {
        unsigned char bytes[kMaxHeld + 1];
        int count = 0;
        int mouse = 0;
    };
    // A mode's state as the terminal reported it (DECRPM): 0 not known to
    // it, 1 set, 2 reset, 3 set for good, 4 reset for good.
    struct ModeReport {
        int mode = -1;
        int state = -1;
    };

    // One byte of input.
    Keys feed(unsigned char byte);
    // No more input is waiting: what is held was typed, not answered,
    // unless it can only be an answer (sure), which is held on.
    Keys flush();
    // Bytes held back as the start of an answer.
    int held() const { return held_; }
    // The bytes held can start nothing but an answer (no key sends
    // ESC P digit $, ESC [ ? or ESC [ <): they are held for the rest however
    // long it takes.
    bool sure() const;

    // Whether the terminal has answered the cursor-style or the
    // device-attributes request.
    bool answered() const { return answered_; }
    // The cursor style the terminal reported (0-6), or -1.
    int style() const { return style_; }
    // The last mode state the terminal reported, mode -1 before any.
    ModeReport mode_report() const { return mode_report_; }

private:
    enum class State {
        Ground,
        Escape,
        String,
        StringEscape,
        Csi,
        Private,  // ESC [ ? : device attributes, a mode's state
        Sgr,      // ESC [ < : an SGR mouse report
        X10,      // ESC [ M and three bytes: a mouse report
    };
    static constexpr int kMaxParams = 4;

    void hold(unsigned char byte);
    void reset();
    void release(Keys& keys);
    void end_string();
    bool take_param(unsigned char byte);
    void end_private(unsigned char final_byte);
    void end_mouse(int buttons, int col, int row, bool press, Keys& keys);
    void take(unsigned char byte, Keys& keys);

    State state_ = State::Ground;
    unsigned char held_bytes_[kMaxHeld];
    int held_ = 0;
    bool overflow_ = false;  // the answer outgrew held_bytes_
    int params_[kMaxParams] = {};
    int param_count_ = 0;
    bool intermediate_ = false;  // a '$' among the parameters
    bool answered_ = false;
    int style_ = -1;
    ModeReport mode_report_;
};

}  // namespace con

/*
 * Tracks one request for a taller window and returns the bytes to send, or an empty string;
 * nothing is sent from here. screen_rows opens and closes the request, resized notes the first
 * size that differs from the old one, and give_back and again weigh the current size against those
 * notes.
 */
#include "screen/console/window_request.hpp"

#include <algorithm>

namespace con {
namespace {

bool same(Extent a, Extent b) {
    return a.cols == b.cols && a.rows == b.rows;
}

}  // namespace

std::string window_size(int rows, int cols) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
}

// Never fewer columns than the window has, nor than the screen's.
std::string WindowRequest::screen_rows(int rows, Extent now) {
    if (!asked_) {
        if (rows <= now.rows) return "";
        asked_ = true;
        old_ = now;
        wanted_ = Extent{std::max(now.cols, kCols), rows};
        granted_known_ = false;
        return window_size(wanted_.rows, wanted_.cols);
    }
    // Built before asked_ is cleared, because give_back returns an empty string once no request is
    // open.
    const std::string back = give_back(now);
    asked_ = false;
    return back;
}

void WindowRequest::resized(Extent now) {
    if (!asked_ || granted_known_ || same(now, old_)) return;
    granted_known_ = true;
    granted_ = now;
}

bool WindowRequest::readers(Extent now) const {
    return granted_known_ && !same(now, old_) && !same(now, granted_);
}

std::string WindowRequest::give_back(Extent now) const {
    if (!asked_ || same(now, old_) || readers(now)) return "";
    return window_size(old_.rows, old_.cols);
}

std::string WindowRequest::again(Extent now) const {
    return asked_ && !readers(now) ? window_size(wanted_.rows, wanted_.cols) : "";
}

}  // namespace con

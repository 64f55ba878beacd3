// Whether anything the window shows has changed since the last drawn frame. Whatever changes
// a picture (a node's place, look or children, a label's text, texels updated in place, a
// particle or skeleton moving) asks for a redraw here; the director draws a frame only then
// when it is told to redraw on change (the desktop program), and always otherwise (tests).
// Main thread only.
#pragma once

#include <utility>

namespace engine::core {

class RedrawRequest {
  public:
    static void request() { pending_ = true; }
    // What the window showed may be gone (uncovered, shown again): the next frame draws and
    // shows all of it, changed or not.
    static void requestWholeWindow() {
        pending_ = true;
        wholeWindow_ = true;
    }
    static bool isPending() { return pending_; }
    // Whether the whole window was asked for since the last call.
    static bool takeWholeWindow() { return std::exchange(wholeWindow_, false); }
    static void clear() { pending_ = false; }

  private:
    static inline bool pending_ = true;
    static inline bool wholeWindow_ = false;
};

}  // namespace engine::core

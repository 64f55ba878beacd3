// Whether anything the window shows has changed since the last drawn frame. Whatever changes
// a picture (a node's place, look or children, a label's text, texels updated in place, a
// particle or skeleton moving) asks for a redraw here; the director draws a frame only then
// when it is told to redraw on change (the desktop program), and always otherwise (tests).
// Main thread only.
#pragma once

namespace engine::core {

class RedrawRequest {
  public:
    static void request() { pending_ = true; }
    static bool isPending() { return pending_; }
    static void clear() { pending_ = false; }

  private:
    static inline bool pending_ = true;
};

}  // namespace engine::core

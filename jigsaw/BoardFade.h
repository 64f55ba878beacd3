// The tone of the board a child builds the puzzle on: the picture pale and half faded to grey,
// so that placed pieces stand out on it. The build's boards and a picture of the child's own
// are faded the same way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jigsaw {

class BoardFade {
  public:
    // Fades `pixels` straight-alpha RGBA pixels in place; alpha, and fully clear pixels, stay.
    static void apply(std::uint8_t* rgba, std::size_t pixels);
};

}  // namespace jigsaw

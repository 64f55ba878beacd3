// How wide a picture's outer outline is: the dark band met first when coming in from the
// see-through surroundings. The build uses it to draw outlines for a picture's display size and
// the asset checks to hold every scene picture to one outline weight on the screen.
#pragma once

#include "tools/common/Image.h"

namespace tools::common {

// The typical length (the mean of the middle half), over every row and column scanned from both
// ends, of the dark opaque run right after the first opaque pixel, in the picture's pixels; 0 when
// no side starts with a dark run (a picture without outline, or one filling its whole frame).
double outerOutlineWidth(const Image& image);

}  // namespace tools::common

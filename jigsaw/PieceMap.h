// Which piece owns each pixel of the picture. A pixel belongs to the piece whose outline
// contains its centre, with hard edges, so that putting every piece back rebuilds the picture
// exactly: no pixel is shared by two pieces and none is left out.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "jigsaw/EdgeCurve.h"

namespace jigsaw {

struct PixelBox {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

class PieceMap {
  public:
    PieceMap(int width, int height, const std::vector<Polyline>& outlines);

    // Empty when every pixel has exactly one owner; otherwise says where it went wrong.
    const std::string& fault() const { return fault_; }
    int owner(int x, int y) const { return owners_[static_cast<std::size_t>(y) * width_ + x]; }
    // The pixels a piece owns, knobs included.
    const PixelBox& box(int piece) const { return boxes_[piece]; }

  private:
    void fill(int piece, const Polyline& outline);

    int width_;
    int height_;
    std::vector<int> owners_;
    std::vector<PixelBox> boxes_;
    std::string fault_;
};

}  // namespace jigsaw

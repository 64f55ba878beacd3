// Even-odd scanline fill at pixel centres. Two pieces walk their shared cut in opposite
// directions; each crossing is computed from the segment's end points taken lower one first,
// so both pieces get the very same number and split the row at the very same pixel.
#include "jigsaw/PieceMap.h"

#include <algorithm>
#include <cmath>

namespace jigsaw {

PieceMap::PieceMap(int width, int height, const std::vector<Polyline>& outlines)
    : width_(width),
      height_(height),
      owners_(static_cast<std::size_t>(width) * height, -1),
      boxes_(outlines.size()) {
    for (std::size_t piece = 0; piece < outlines.size(); ++piece) {
        fill(static_cast<int>(piece), outlines[piece]);
    }
    for (int y = 0; y < height_ && fault_.empty(); ++y) {
        for (int x = 0; x < width_; ++x) {
            int k = owner(x, y);
            if (k < 0) {
                fault_ = "pixel " + std::to_string(x) + "," + std::to_string(y) + " is in no piece";
                break;
            }
            PixelBox& b = boxes_[k];
            if (b.right < b.left) {
                b = {x, y, x, y};
            }
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    }
}

void PieceMap::fill(int piece, const Polyline& outline) {
    double top = outline[0].y, bottom = outline[0].y;
    for (const Point& p : outline) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    int firstRow = std::max(0, static_cast<int>(std::floor(top)));
    int lastRow = std::min(height_ - 1, static_cast<int>(std::ceil(bottom)));
    std::vector<double> crossings;
    for (int y = firstRow; y <= lastRow; ++y) {
        double centre = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < outline.size(); ++i) {
            Point a = outline[i];
            Point b = outline[(i + 1) % outline.size()];
            if (a.y == b.y) {
                continue;
            }
            if (b.y < a.y) {
                std::swap(a, b);
            }
            // Half-open in y: a vertex on the row counts for exactly one of its two segments.
            if (a.y <= centre && centre < b.y) {
                crossings.push_back(a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixel centres in [enter, leave): one owner for a centre lying right on a cut.
            int from = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
            int to = std::min(width_, static_cast<int>(std::ceil(crossings[i + 1] - 0.5)));
            for (int x = from; x < to; ++x) {
                int& slot = owners_[static_cast<std::size_t>(y) * width_ + x];
                if (slot >= 0 && fault_.empty()) {
                    fault_ = "pixel " + std::to_string(x) + "," + std::to_string(y) +
                             " is in pieces " + std::to_string(slot + 1) + " and " +
                             std::to_string(piece + 1);
                }
                slot = piece;
            }
        }
    }
}

}  // namespace jigsaw

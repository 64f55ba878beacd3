// The puzzle's layout file, N-ipad-normal.xml, shaped the way the game reads it: a property
// list whose second-level dict holds the final position pair and, two dicts further down, one
// dict per piece with its top-left corner; then how large and how high the picture is drawn on
// the puzzle page and on the paint page.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tools::jigsaw {

struct PageFit {
    // For screens of about 4:3, 16:10 and 16:9, in that order.
    std::array<double, 3> scales{};
    // Percent of the screen height the picture's centre moves up (down when negative).
    double offsetY = 0;
};

struct PiecePosition {
    int x = 0, y = 0;  // picture pixels, origin top-left, y down
};

class LayoutWriter {
  public:
    // Throws std::runtime_error when the file cannot be written.
    static void write(const std::string& path, const std::vector<PiecePosition>& pieces,
                      const PageFit& puzzle, const PageFit& paint, int background);
};

}  // namespace tools::jigsaw

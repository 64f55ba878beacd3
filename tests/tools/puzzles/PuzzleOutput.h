// What the cutter wrote for one puzzle, read back the way the puzzle page reads it: the layout
// file through the same path queries and first-child lookups, then the board and one piece
// picture per position pair.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/common/Image.h"

namespace tools::puzzles::testing {

struct LayoutPoint {
    double x = 0, y = 0;
    bool operator==(const LayoutPoint&) const = default;
};

class PuzzleOutput {
  public:
    // Throws std::runtime_error when the layout or a picture it implies cannot be read.
    static PuzzleOutput read(const std::string& dir, int index);

    std::vector<LayoutPoint> positions;
    LayoutPoint finalPosition;
    // Text of puzzle/... and paint/... elements, e.g. values["puzzle/scala_16_9"].
    std::map<std::string, std::string> values;
    common::Image board;
    std::vector<common::Image> pieces;

    // Every piece drawn source-over at its position on a transparent canvas. Sets `fault`
    // when a visible pixel of one piece lands on a visible pixel of another or off the canvas.
    common::Image reassemble(int width, int height, std::string& fault) const;
    // Which piece shows at each pixel of a width x height canvas, row by row; -1 where none.
    std::vector<int> owners(int width, int height) const;
};

}  // namespace tools::puzzles::testing

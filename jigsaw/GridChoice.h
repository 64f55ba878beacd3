// How many rows and columns to cut a picture into when only a range of piece counts is asked
// for: the grid whose pieces come closest to square, so every piece reads as a piece and its
// knobs keep their shape.
#pragma once

namespace jigsaw {

struct Grid {
    int rows = 0, cols = 0;
    int pieces() const { return rows * cols; }
};

class GridChoice {
  public:
    // At least two rows and two columns, so every piece has a knob or a blank on two sides;
    // `fewest` to `most` pieces (fewest at least 4). Of equally square grids the one with
    // fewer pieces, then fewer rows, wins, so the choice never depends on anything else.
    static Grid closestToSquare(int width, int height, int fewest, int most);
};

}  // namespace jigsaw

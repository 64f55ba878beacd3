// Squareness is the piece's width over its height on a log scale: a piece twice as wide as
// high is as far off as one twice as high as wide.
#include "jigsaw/GridChoice.h"

#include <cmath>

namespace jigsaw {

Grid GridChoice::closestToSquare(int width, int height, int fewest, int most) {
    Grid best;
    double bestScore = 0.0;
    for (int pieces = fewest; pieces <= most; ++pieces)
        for (int rows = 2; rows <= pieces / 2; ++rows) {
            if (pieces % rows != 0) continue;
            const Grid grid{rows, pieces / rows};
            const double aspect = (static_cast<double>(width) / grid.cols) /
                                  (static_cast<double>(height) / grid.rows);
            const double score = std::abs(std::log(aspect));
            if (best.rows == 0 || score < bestScore - 1e-9) best = grid, bestScore = score;
        }
    return best;
}

}  // namespace jigsaw

// Grid corners sit at exact fractions of the picture; the outer border stays straight.
#include "jigsaw/JigsawCut.h"

#include <algorithm>

#include "jigsaw/SeededRandom.h"

namespace jigsaw {
namespace {

void append(Polyline& outline, const Polyline& edge, bool reversed) {
    // Each edge starts where the previous one ended; that shared corner is kept once.
    if (reversed) {
        outline.insert(outline.end(), edge.rbegin() + 1, edge.rend());
    } else {
        outline.insert(outline.end(), edge.begin() + 1, edge.end());
    }
}

}  // namespace

JigsawCut::JigsawCut(int width, int height, int rows, int cols, uint32_t seed)
    : pieceSize_(std::min(static_cast<double>(width) / cols, static_cast<double>(height) / rows)) {
    SeededRandom random(seed);
    auto corner = [&](int row, int col) {
        return Point{static_cast<double>(width) * col / cols,
                     static_cast<double>(height) * row / rows};
    };
    auto edge = [&](Point from, Point to, bool border) {
        return border ? EdgeCurve::straight(from, to)
                      : EdgeCurve::tabbed(from, to, pieceSize_, random);
    };

    // across[r][c]: the horizontal edge on top of row r, left to right (r = rows is the bottom).
    std::vector<std::vector<Polyline>> across(rows + 1);
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            across[r].push_back(edge(corner(r, c), corner(r, c + 1), r == 0 || r == rows));
        }
    }
    // down[r][c]: the vertical edge left of column c, top to bottom (c = cols is the right).
    std::vector<std::vector<Polyline>> down(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c <= cols; ++c) {
            down[r].push_back(edge(corner(r, c), corner(r + 1, c), c == 0 || c == cols));
        }
    }

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            Polyline outline{corner(r, c)};
            append(outline, across[r][c], false);
            append(outline, down[r][c + 1], false);
            append(outline, across[r + 1][c], true);
            append(outline, down[r][c], true);
            outline.pop_back();  // back at the start corner
            pieces_.push_back(std::move(outline));
        }
    }
    for (int r = 1; r < rows; ++r) {
        cuts_.insert(cuts_.end(), across[r].begin(), across[r].end());
    }
    for (int r = 0; r < rows; ++r) {
        cuts_.insert(cuts_.end(), down[r].begin() + 1, down[r].end() - 1);
    }
}

}  // namespace jigsaw

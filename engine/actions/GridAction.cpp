// GridAction: the grid's set-up and the corner moves.
#include "engine/actions/GridAction.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Grid.h"
#include "engine/scene/Node.h"

namespace engine::actions {

// Gives the target a matching tile grid at the start, then has displace() place each corner on
// every update. Corners are worked out from their original positions, so displacements do not pile
// up.
void GridAction::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    scene::Grid* grid = target->getGrid();
    if (!grid || grid->getCols() != cols_ || grid->getRows() != rows_)
        target->setGrid(scene::Grid::create(cols_, rows_, target->getContentSize()));
}

void GridAction::update(double t) {
    scene::Grid* grid = target_->getGrid();
    if (!grid) return;  // taken away while the warp ran
    // Corners outnumber tiles by one each way: 2 by 3 tiles have 12 corners.
    for (int j = 0; j <= grid->getRows(); ++j)
        for (int i = 0; i <= grid->getCols(); ++i)
            grid->setVertex(i, j, displace(grid->getOriginalVertex(i, j), t));
}

double GridAction::swing(double t, double offset) const {
    // One wave of amplitude 10 with no offset peaks at 10 when t = 0.25.
    return std::sin(t * std::numbers::pi * waves_ * 2.0 + offset) * amplitude_;
}

}  // namespace engine::actions

// Shifts a node's colour by (dr, dg, db) over a duration, each channel stopping at 0 or 255.
// The reverse shifts back by the same amounts, which restores the colour whenever no channel
// hit a limit (a white card darkened by -200 and lightened by +200 is white again).
#pragma once

#include <cstdint>

#include "engine/actions/TintTo.h"

namespace engine::actions {

class TintBy : public TintTo {
  public:
    static TintBy* create(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db);

    void startWithTarget(scene::Node* target) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

  private:
    TintBy(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db)
        : TintTo(duration, {}), dr_(dr), dg_(dg), db_(db) {}

    std::int16_t dr_, dg_, db_;
};

}  // namespace engine::actions

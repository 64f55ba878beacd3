// One finger (or the mouse) on the screen, from its began event to its ended or cancelled one.
// Locations are world points, origin at the bottom-left; times come from the director's clock,
// so gestures measure speed on the same clock as the frames.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine::input {

class Touch : public core::Ref {
  public:
    // The dispatcher makes one per finger when it goes down.
    static Touch* create(int id, core::Vec2 location, double time);

    // A small slot number, reused once the finger is lifted: the mouse is 0, fingers count up.
    int getID() const { return id_; }
    core::Vec2 getLocation() const { return location_; }
    // Where the previous event of this touch was (its start, on began).
    core::Vec2 getPreviousLocation() const { return previous_; }
    core::Vec2 getStartLocation() const { return start_; }
    core::Vec2 getDelta() const { return location_ - previous_; }
    // Seconds on the director's clock of the latest event and of the began event.
    double getTimestamp() const { return time_; }
    double getStartTimestamp() const { return startTime_; }

    // Called by the dispatcher for each moved, ended or cancelled event.
    void moveTo(core::Vec2 location, double time);

  private:
    Touch(int id, core::Vec2 location, double time);

    int id_;
    core::Vec2 location_, previous_, start_;
    double time_, startTime_;
};

}  // namespace engine::input

// Turns a node in 3D as if the eye orbited it: the eye sits on a sphere around the node's
// anchor, at `angleZ` degrees from the line of sight (0 faces the node, 90 sees it edge-on
// from its right, 180 from behind) and `angleX` degrees round that line (0 keeps the turn
// about the vertical axis). Radius, angles and their changes run linearly over the duration.
// The turn goes into the node's additional transform and is seen in perspective through the
// scene's projection; the radius pushes the node that far back from the viewer (the card flips
// use a tiny one, so the card keeps its size). The node keeps its last turn afterwards.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace engine::actions {

class OrbitCamera : public ActionInterval {
  public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);

    void update(double t) override;
    OrbitCamera* clone() const override;
    // The same orbit run back from its end.
    OrbitCamera* reverse() const override;

    // The transform the node gets for an eye at (radius, angleZ, angleX).
    static core::Mat4 viewTransform(double radius, double angleZ, double angleX);

  private:
    OrbitCamera(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                float angleX, float deltaAngleX)
        : ActionInterval(duration),
          radius_(radius),
          deltaRadius_(deltaRadius),
          angleZ_(angleZ),
          deltaAngleZ_(deltaAngleZ),
          angleX_(angleX),
          deltaAngleX_(deltaAngleX) {}

    float radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_, deltaAngleX_;
};

}  // namespace engine::actions

// The orbiting eye as a view transform on the node.
#include "engine/actions/OrbitCamera.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Node.h"

namespace engine::actions {

namespace {

// Sine and cosine of degrees, exact at the quarter turns, so a flip that ends at 360 leaves
// the node exactly facing the viewer and one at 90 exactly edge-on.
void sinCosDegrees(double degrees, double& s, double& c) {
    double reduced = std::fmod(degrees, 360.0);
    if (reduced < 0.0) reduced += 360.0;
    if (reduced == 0.0 || reduced == 90.0 || reduced == 180.0 || reduced == 270.0) {
        int quarter = static_cast<int>(reduced / 90.0);
        constexpr double kSin[4] = {0.0, 1.0, 0.0, -1.0};
        s = kSin[quarter];
        c = kSin[(quarter + 1) % 4];
        return;
    }
    double r = reduced * std::numbers::pi / 180.0;
    s = std::sin(r);
    c = std::cos(r);
}

}  // namespace

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    return core::autoreleasedOrNull(
        new OrbitCamera(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX),
        true);
}

core::Mat4 OrbitCamera::viewTransform(double radius, double angleZ, double angleX) {
    double sz, cz, sx, cx;
    sinCosDegrees(angleZ, sz, cz);
    sinCosDegrees(angleX, sx, cx);
    // The eye's direction from the anchor; y is up, +z points at the viewer.
    auto ex = static_cast<float>(sz * cx), ey = static_cast<float>(sz * sx),
         ez = static_cast<float>(cz);
    // Looking straight down or up the vertical axis, "up" turns to the depth axis instead.
    bool vertical = std::fabs(ey) > 0.9999f;
    core::Mat4 view = core::Mat4::lookAt(ex, ey, ez, 0.f, 0.f, 0.f, 0.f, vertical ? 0.f : 1.f,
                                         vertical ? (ey > 0.f ? -1.f : 1.f) : 0.f);
    // lookAt puts a unit-distance eye one point in front; the node goes `radius` back instead.
    view.m[14] = static_cast<float>(-radius);
    return view;
}

void OrbitCamera::update(double t) {
    target_->setAdditionalTransform(viewTransform(
        radius_ + deltaRadius_ * t, angleZ_ + deltaAngleZ_ * t, angleX_ + deltaAngleX_ * t));
}

OrbitCamera* OrbitCamera::clone() const {
    return create(getDuration(), radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_,
                  deltaAngleX_);
}

OrbitCamera* OrbitCamera::reverse() const {
    return create(getDuration(), radius_ + deltaRadius_, -deltaRadius_, angleZ_ + deltaAngleZ_,
                  -deltaAngleZ_, angleX_ + deltaAngleX_, -deltaAngleX_);
}

}  // namespace engine::actions

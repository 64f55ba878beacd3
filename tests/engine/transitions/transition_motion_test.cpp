// Where the two pages are part-way through a transition, on the manual clock, against values
// worked out by hand for a 1024x768 window.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/LayerColor.h"
#include "engine/scene/transitions/TransitionFade.h"
#include "engine/scene/transitions/TransitionFlipAngular.h"
#include "engine/scene/transitions/TransitionSlideIn.h"
#include "engine/scene/transitions/TransitionSpinZoom.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine::scene;
using namespace engine::scene::transitions;
using engine::core::Vec2;

constexpr float kW = 1024.f, kH = 768.f;
const Vec2 kCentre{kW / 2, kH / 2};

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
}

// Where a scene shows a point of its own content.
Vec2 shown(const Scene* scene, Vec2 local) {
    return scene->getNodeToParentTransform().transformPoint(local);
}

// Signed distance of a point from the window's diagonal, bottom-left to top-right.
float offDiagonal(Vec2 p) {
    return (kW * p.y - kH * p.x) / std::hypot(kW, kH);
}

class TransitionMotionTest : public testsupport::EngineFixture {
  protected:
    // Starts `t` over the running scene; returns the old scene.
    Scene* start(Scene* t) {
        Scene* old = Director::getInstance().getRunningScene();
        Director::getInstance().replaceScene(t);
        step();
        return old;
    }
};

struct SlideCase {
    const char* name;
    TransitionSlideIn::Edge from;
    Vec2 inAtMidpoint, outAtMidpoint;
};

TEST_F(TransitionMotionTest, SlideInPushesTheOldPageOutAtTheSameSpeed) {
    using Edge = TransitionSlideIn::Edge;
    const SlideCase cases[] = {
        {"from the left", Edge::Left, {-512, 0}, {512, 0}},
        {"from the right", Edge::Right, {512, 0}, {-512, 0}},
        {"from the bottom", Edge::Bottom, {0, -384}, {0, 384}},
        {"from the top", Edge::Top, {0, 384}, {0, -384}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* next = Scene::create();
        Scene* old = start(TransitionSlideIn::create(1.5f, next, c.from));
        // The first frame already shows the new page just outside the window.
        expectNear(next->getPosition(), c.inAtMidpoint * 2.f);
        expectNear(old->getPosition(), Vec2());
        step(45);  // 0.75 s of 1.5 s
        expectNear(next->getPosition(), c.inAtMidpoint);
        expectNear(old->getPosition(), c.outAtMidpoint);
        step(45);
        EXPECT_EQ(Director::getInstance().getRunningScene(), next);
        expectNear(next->getPosition(), Vec2());
    }
}

TEST_F(TransitionMotionTest, FlipTurnsAboutTheDiagonalInPerspective) {
    using Orientation = TransitionFlipAngular::Orientation;
    const Vec2 topLeft{0, kH}, bottomRight{kW, 0};
    // At 45 degrees a corner is cos 45 of its distance from the axis across, and as far
    // towards or away from the eye, which stands twice the window's width in front of it.
    const float across = offDiagonal(topLeft) * std::cos(engine::core::degreesToRadians(45.f));
    const float eye = 2.f * kW;
    const float towards = across / (1.f - across / eye), away = across / (1.f + across / eye);
    float leftOverBottomRight = 0.f;
    for (Orientation o : {Orientation::LeftOver, Orientation::RightOver}) {
        SCOPED_TRACE(o == Orientation::LeftOver ? "left-over" : "right-over");
        Scene* next = Scene::create();
        Scene* old = start(TransitionFlipAngular::create(1.f, next, o));
        step(15);  // a quarter: the old page has turned 45 degrees
        for (Vec2 onAxis : {Vec2(), kCentre, Vec2(kW, kH)})
            expectNear(shown(old, onAxis), onAxis, 0.05f);
        float a = offDiagonal(shown(old, topLeft)), b = -offDiagonal(shown(old, bottomRight));
        EXPECT_NEAR(std::min(a, b), away, 0.1f);
        EXPECT_NEAR(std::max(a, b), towards, 0.1f);
        if (o == Orientation::LeftOver)
            leftOverBottomRight = b;
        else
            EXPECT_NEAR(a, leftOverBottomRight, 0.1f) << "the other way round";
        step(15);  // half-way: edge-on
        EXPECT_NEAR(offDiagonal(shown(old, topLeft)), 0.f, 0.5f);
        step(15);  // the new page comes in from the other side, 45 degrees from facing us
        expectNear(shown(next, kCentre), kCentre, 0.05f);
        EXPECT_NEAR(offDiagonal(shown(next, topLeft)), b, 0.1f);
        step(15);
        EXPECT_EQ(Director::getInstance().getRunningScene(), next);
        EXPECT_FALSE(next->hasAdditionalTransform());
    }
}

TEST_F(TransitionMotionTest, SpinZoomShrinksTheOldPageThenGrowsTheNewOne) {
    Scene* next = Scene::create();
    Scene* old = start(TransitionSpinZoom::create(1.f, next));
    const Vec2 origin;
    step(15);  // old page: half size, two full turns in the half, so one turn done: upright
    expectNear(shown(old, origin), kCentre * 0.5f);
    expectNear(shown(old, kCentre), kCentre);
    step(8);  // 23/60 s: old page at 0.2333 of its size, turned 1.5333 turns
    {
        float k = 1.f - 23.f / 30.f, r = engine::core::degreesToRadians(720.f * 23.f / 30.f);
        Vec2 fromCentre = -kCentre * k;
        Vec2 expected{kCentre.x + fromCentre.x * std::cos(r) - fromCentre.y * std::sin(r),
                      kCentre.y + fromCentre.x * std::sin(r) + fromCentre.y * std::cos(r)};
        expectNear(shown(old, origin), expected, 0.05f);
    }
    step(22);  // 0.75 s: the new page at half size, upright again
    expectNear(shown(next, origin), kCentre * 0.5f);
    step(15);
    EXPECT_EQ(Director::getInstance().getRunningScene(), next);
    expectNear(shown(next, origin), origin);
}

TEST_F(TransitionMotionTest, FadePassesThroughTheColour) {
    // The splash's change: white, here over a second so that sixths fall on whole frames.
    Scene* next = Scene::create();
    auto* fade = TransitionFade::create(1.f, next, engine::core::Color3B::white());
    ASSERT_EQ(fade->getChildrenCount(), 1u);
    auto* cover = dynamic_cast<LayerColor*>(fade->getChildren()[0]);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getColor(), engine::core::Color3B::white());
    start(fade);
    EXPECT_EQ(cover->getOpacity(), 0);
    const int expected[] = {85, 170, 255, 170, 85};
    for (int opacity : expected) {
        step(10);
        EXPECT_EQ(cover->getOpacity(), opacity);
    }
    step(10);
    EXPECT_EQ(Director::getInstance().getRunningScene(), next);
}

}  // namespace

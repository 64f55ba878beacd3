// The orbit turn: where a point of the node lands as the eye orbits it, the flip that turns
// a card edge-on and back with its mid-way callback, and the reverse turn.
#include <cmath>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintBy.h"
#include "tests/engine/actions/ActionFixture.h"

namespace actiontest {
namespace {

using namespace engine::actions;
using engine::core::Mat4;
using engine::core::Vec2;
using engine::scene::Node;

class OrbitTest : public ActionFixture {
  protected:
    // A 100 x 100 card centred on (200, 200).
    Node* addCard() {
        // With its anchor in the middle the card spans 150 to 250 in the parent, so its right edge
        // rests at x 250 and depth 0.
        Node* card = addNode({200.f, 200.f});
        card->setContentSize({100.f, 100.f});
        card->setAnchorPoint({0.5f, 0.5f});
        return card;
    }
    // Where the middle of the card's right edge lands in the parent, x and depth.
    static std::pair<float, float> rightEdge(const Node* card) {
        Mat4 m = card->getNodeToParentTransform();
        Vec2 p = m.transformPoint({100.f, 50.f});
        // transformPoint gives x and y only, so the depth is worked out from the matrix, which is
        // stored column by column. The point lies at z 0 on the card and the term for its own
        // depth drops out.
        float z = m.m[2] * 100.f + m.m[6] * 50.f + m.m[14];
        return {p.x, z};
    }
};

TEST_F(OrbitTest, TheEdgeOfTheCardFollowsTheCosineOfTheTurn) {
    auto* card = addCard();
    start(card, OrbitCamera::create(0.3f, 0.0001f, 0.f, 0.f, 90.f, 0.f, 0.f));
    struct Row {
        int frame;
        float x, z;
    };
    const float c45 = 50.f * std::sqrt(0.5f);
    int at = 0;
    for (Row r : std::vector<Row>{{0, 250.f, 0.f}, {9, 200.f + c45, c45}, {18, 200.f, 50.f}}) {
        step(r.frame - at);
        at = r.frame;
        auto [x, z] = rightEdge(card);
        EXPECT_NEAR(x, r.x, 1e-3) << "frame " << r.frame;
        EXPECT_NEAR(z, r.z, 1e-3) << "frame " << r.frame;
    }
    EXPECT_EQ(card->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(card->hasAdditionalTransform()) << "the card keeps its last turn";

    // The new turn replaces the one the card kept. At 180 degrees the edge lands at 200 - 50 =
    // 150; added to the earlier 90 it would be edge-on at 200.
    start(card, OrbitCamera::create(0.f, 0.0001f, 0.f, 180.f, 0.f, 0.f, 0.f));
    EXPECT_NEAR(rightEdge(card).first, 150.f, 1e-3) << "seen from behind, mirrored";
}

TEST_F(OrbitTest, CardFlipTurnsEdgeOnCallsTheMiddleAndComesBackFacing) {
    auto* card = addCard();
    int middle = 0;
    // Turn, scale and tint run side by side for 0.3 seconds each. Only the turn is eased, and as
    // easing keeps both ends in place, each half still begins and ends on its exact angle.
    auto half = [](float fromAngle, FiniteTimeAction* scale, FiniteTimeAction* tint) {
        return Spawn::create(
            {ActionEase::create(OrbitCamera::create(0.3f, 0.0001f, 0.f, fromAngle, 90.f, 0.f, 0.f),
                                EaseCurve::inOut(1.8f)),
             scale, tint});
    };
    auto* dark = TintBy::create(0.3f, -200, -200, -200);
    // The second half starts at 270, not at 90. Both are edge-on at x 200, so the change does not
    // show, but 270 to 360 ends facing front, while 90 to 180 would end mirrored at 150.
    start(card, Sequence::create({half(0.f, ScaleTo::create(0.3f, 1.15f), dark),
                                  CallFunc::create([&] { ++middle; }),
                                  half(270.f, ScaleTo::create(0.3f, 1.f), dark->reverse())}));
    step(17);
    EXPECT_EQ(middle, 0);
    step(1);
    EXPECT_EQ(middle, 1);
    EXPECT_NEAR(rightEdge(card).first, 200.f, 1e-3) << "edge-on at the middle";
    step(18);
    EXPECT_EQ(middle, 1);
    EXPECT_NEAR(rightEdge(card).first, 250.f, 1e-3);
    EXPECT_EQ(card->getScale(), 1.f);
    EXPECT_EQ(card->getColor(), engine::core::Color3B::white());
    EXPECT_EQ(card->getNumberOfRunningActions(), 0u);
}

// The reverse starts at the end angle, 90, and turns back to 0, so the edge goes from 200 out to
// 250.
TEST_F(OrbitTest, ReverseTurnsBackFromTheEnd) {
    auto* card = addCard();
    start(card, OrbitCamera::create(0.3f, 0.0001f, 0.f, 0.f, 90.f, 0.f, 0.f)->reverse());
    EXPECT_NEAR(rightEdge(card).first, 200.f, 1e-3);
    step(18);
    EXPECT_NEAR(rightEdge(card).first, 250.f, 1e-3);
}

}  // namespace
}  // namespace actiontest

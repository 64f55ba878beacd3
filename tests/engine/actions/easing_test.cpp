// Easings: the bent progress of an eased move at chosen frames against values worked out by
// hand from the curve formulas, an easing over a whole repeat, and eased reverses.
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateBy.h"
#include "tests/engine/actions/ActionFixture.h"

namespace actiontest {
namespace {

using namespace engine::actions;

// Each test wraps an action in an ActionEase, steps to a chosen frame and compares the node's
// position or angle with the curve's value there. The curve bends the progress handed to the inner
// action and leaves the total length unchanged. Reverses are checked through the curve they carry
// as well as through the movement.
class EasingTest : public ActionFixture {};

TEST_F(EasingTest, EasedMoveFollowsTheCurveAtChosenFrames) {
    struct Row {
        const char* name;
        EaseCurve curve;
        int frame;  // of 60, so t = frame / 60
        double expected;
    };
    // For example, inOut(5) at t = 0.25 is half of 0.5 to the fifth, 0.015625, and exponentialIn
    // at t = 0.9 is 2 to the power -1. Elastic and back curves leave the range 0 to 1, so a
    // progress clamped to that range would fail those rows.
    const std::vector<Row> rows = {
        {"inOut(1) keeps a constant speed", EaseCurve::inOut(1.f), 15, 0.25},
        {"inOut(1)", EaseCurve::inOut(1.f), 45, 0.75},
        {"inOut(2)", EaseCurve::inOut(2.f), 15, 0.125},
        {"inOut(2)", EaseCurve::inOut(2.f), 45, 0.875},
        {"inOut(5)", EaseCurve::inOut(5.f), 15, 0.015625},
        {"in(2)", EaseCurve::in(2.f), 30, 0.25},
        {"in(2)", EaseCurve::in(2.f), 12, 0.04},
        {"out(2)", EaseCurve::out(2.f), 15, 0.5},
        {"out(2)", EaseCurve::out(2.f), 30, 0.70710678},
        {"sineIn", EaseCurve::sineIn(), 20, 0.13397460},  // 1 - cos(30 degrees)
        {"sineOut", EaseCurve::sineOut(), 20, 0.5},       // sin(30 degrees)
        {"sineInOut", EaseCurve::sineInOut(), 15, 0.14644661},
        {"sineInOut", EaseCurve::sineInOut(), 30, 0.5},
        {"exponentialIn", EaseCurve::exponentialIn(), 54, 0.5},
        {"exponentialIn", EaseCurve::exponentialIn(), 30, 0.03125},
        {"exponentialOut", EaseCurve::exponentialOut(), 6, 0.5},
        {"elasticOut(0.4)", EaseCurve::elasticOut(0.4f), 6, 1.0},
        {"elasticOut(0.4)", EaseCurve::elasticOut(0.4f), 12, 1.25},
        {"elasticOut(0.3)", EaseCurve::elasticOut(0.3f), 30, 1.015625},
        {"elasticIn(0.5)", EaseCurve::elasticIn(0.5f), 30, 0.03125},
        {"elasticIn(0.3)", EaseCurve::elasticIn(0.3f), 30, -0.015625},
        {"backIn", EaseCurve::backIn(), 30, -0.0876975},
        {"backOut", EaseCurve::backOut(), 30, 1.0876975},
        {"bounceOut", EaseCurve::bounceOut(), 12, 0.3025},
        {"bounceOut", EaseCurve::bounceOut(), 30, 0.765625},
        {"bounceIn", EaseCurve::bounceIn(), 30, 0.234375},
        {"bounceInOut", EaseCurve::bounceInOut(), 15, 0.1171875},
        {"bounceInOut", EaseCurve::bounceInOut(), 45, 0.8828125},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.name << " at frame " << r.frame);
        auto* node = addNode();
        start(node, ActionEase::create(MoveTo::create(1.f, {1000.f, 0.f}), r.curve));
        // Exact on purpose: the bare formula of exponentialIn gives 2 to the power -10 at t = 0,
        // which would already put the node at about 0.98.
        EXPECT_EQ(node->getPositionX(), 0.f);
        step(r.frame);
        // Dividing by the 1000 units of the move gives the eased progress; the tolerance of 2e-5
        // is 0.02 units.
        EXPECT_NEAR(node->getPositionX() / 1000.0, r.expected, 2e-5);
        step(60 - r.frame);
        EXPECT_EQ(node->getPositionX(), 1000.f) << "every curve ends on its end";
    }
}

TEST_F(EasingTest, AnEasingMayWrapAWholeRepeat) {
    // [rotate by 360 in 0.8] x2, the whole eased in-out with rate 2: 1.6 s in all.
    auto* node = addNode();
    // The whole takes 96 frames, so 24 are a quarter of it. Easing each turn by itself would give
    // 180 degrees after 24 frames instead of 90.
    start(node, ActionEase::create(Repeat::create(RotateBy::create(0.8f, 360.f), 2),
                                   EaseCurve::inOut(2.f)));
    step(24);  // t = 0.25, eased 0.125: 0.2 s into the first turn
    EXPECT_NEAR(node->getRotation(), 90.f, 1e-2);
    step(24);  // t = 0.5: the first turn is complete
    EXPECT_NEAR(node->getRotation(), 360.f, 1e-2);
    step(24);  // t = 0.75, eased 0.875: 1.4 s, three quarters into the second turn
    EXPECT_NEAR(node->getRotation(), 630.f, 1e-2);
    step(24);
    EXPECT_EQ(node->getRotation(), 720.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(EasingTest, AnEasedReverseUsesTheOppositeCurve) {
    auto* node = addNode();
    auto* eased = ActionEase::create(MoveBy::create(1.f, {100.f, 0.f}), EaseCurve::in(2.f));
    ActionEase* back = eased->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getCurve(), EaseCurve::out(2.f));
    // The reverse is run without the forward move, so the node is first put where that move would
    // have ended.
    node->setPositionX(100.f);
    start(node, back);
    // Half the way back is done after a quarter of the time. The opposite of in(2) is the square
    // root, not an exact mirror in time, which would have covered 43.75 units by now.
    step(15);  // out(2) at 0.25 is 0.5
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3);
    step(45);
    EXPECT_NEAR(node->getPositionX(), 0.f, 1e-4);

    EXPECT_EQ(EaseCurve::sineIn().opposite(), EaseCurve::sineOut());
    // The opposite keeps the period of 0.4.
    EXPECT_EQ(EaseCurve::elasticOut(0.4f).opposite(), EaseCurve::elasticIn(0.4f));
    // A curve that eases both ends is its own opposite.
    EXPECT_EQ(EaseCurve::bounceInOut().opposite(), EaseCurve::bounceInOut());
    // An absolute move has no reverse, and the easing passes that null on instead of wrapping it.
    EXPECT_EQ(ActionEase::create(MoveTo::create(1.f, {}), EaseCurve::backIn())->reverse(), nullptr);
}

}  // namespace
}  // namespace actiontest

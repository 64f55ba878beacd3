// Swipes measured on the manual clock: fast and long enough in either direction, too slow,
// too short, too steep; and the touches stay with the listeners behind the recogniser.
#include <gtest/gtest.h>

#include <optional>

#include "engine/input/SwipeGestureRecognizer.h"
#include "tests/engine/input/InputFixture.h"

namespace {

using namespace inputtest;
using engine::input::SwipeGestureRecognizer;
using Direction = SwipeGestureRecognizer::Direction;
using Names = std::vector<std::string>;

class SwipeTest : public InputFixture {
  protected:
    void SetUp() override {
        InputFixture::SetUp();
        swipe_ = SwipeGestureRecognizer::create();
        swipe_->setMinDistance(50.f);
        swipe_->setMaxDuration(0.3f);
        swipe_->didSwipe = [this](Direction d) { swipes_.push_back(d); };
        scene_->addChild(swipe_, 10);
    }

    // A straight stroke from `from` by `by`, over `frames` frames after the began one.
    void stroke(Vec2 from, Vec2 by, int frames, Type end = Type::TouchEnded) {
        send(Type::TouchBegan, 0, from);
        for (int i = 1; i <= frames; ++i)
            send(Type::TouchMoved, 0, from + by * (float(i) / float(frames)));
        send(end, 0, from + by);
    }

    SwipeGestureRecognizer* swipe_ = nullptr;
    std::vector<Direction> swipes_;
};

struct StrokeCase {
    const char* name;
    Vec2 by;
    int frames;  // 1/60 s each
    std::optional<Direction> expected;
};

TEST_F(SwipeTest, RecognisesQuickLongHorizontalStrokes) {
    const StrokeCase cases[] = {
        {"left", {-120, 10}, 6, Direction::Left},
        {"right", {120, -10}, 6, Direction::Right},
        {"just long enough", {50, 0}, 3, Direction::Right},
        {"too short", {-45, 0}, 3, std::nullopt},
        {"too slow", {-60, 0}, 30, std::nullopt},
        {"too steep", {60, 80}, 3, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        swipes_.clear();
        stroke({500, 400}, c.by, c.frames);
        if (c.expected)
            EXPECT_EQ(swipes_, std::vector<Direction>{*c.expected});
        else
            EXPECT_TRUE(swipes_.empty());
    }
}

TEST_F(SwipeTest, ReportsOncePerStrokeWhileTheFingerIsStillMoving) {
    send(Type::TouchBegan, 0, {500, 400});
    send(Type::TouchMoved, 0, {420, 400});
    EXPECT_EQ(swipes_, std::vector<Direction>{Direction::Left});
    send(Type::TouchMoved, 0, {300, 400});
    send(Type::TouchEnded, 0, {250, 400});
    EXPECT_EQ(swipes_.size(), 1u);
}

TEST_F(SwipeTest, LeavesTouchesToTheListenersBehindIt) {
    // The carousel's own drag listener sits below the recogniser and must see the whole stroke.
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("carousel", true, true), scene_);
    stroke({500, 400}, {-120, 0}, 3);
    EXPECT_EQ(swipes_, std::vector<Direction>{Direction::Left});
    EXPECT_EQ(log_, (Names{"carousel:began:0", "carousel:moved:0", "carousel:moved:0",
                           "carousel:moved:0", "carousel:ended:0"}));
}

TEST_F(SwipeTest, CancelledStrokeThatWasNotASwipeStaysSilent) {
    stroke({500, 400}, {-40, 0}, 2, Type::TouchCancelled);
    EXPECT_TRUE(swipes_.empty());
    // The next stroke starts clean.
    stroke({500, 400}, {90, 0}, 2);
    EXPECT_EQ(swipes_, std::vector<Direction>{Direction::Right});
}

}  // namespace

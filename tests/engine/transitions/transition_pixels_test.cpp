// What the window shows part-way through each transition, read back from a real headless GL
// window (the render tests' fixture): a red old page and a blue new page, 64x48 points.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Color.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/transitions/TransitionFade.h"
#include "engine/scene/transitions/TransitionFlipAngular.h"
#include "engine/scene/transitions/TransitionSlideIn.h"
#include "engine/scene/transitions/TransitionSpinZoom.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::core::Color4B;
using engine::scene::Director;
using engine::scene::LayerColor;
using engine::scene::Scene;
using namespace engine::scene::transitions;
using tests::kBlue;
using tests::kRed;

constexpr Color4B kWhite{255, 255, 255, 255};

class TransitionPixelsTest : public tests::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Director::getInstance().replaceScene(page(kRed));
        step();
        next_ = page(kBlue);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            RenderFixture::step();
    }

    static Scene* page(Color4B colour) {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(colour));
        return scene;
    }

    // Starts `t`, runs `frames` more frames and reads the window back.
    void runTo(Scene* t, int frames) {
        Director::getInstance().replaceScene(t);
        step(1 + frames);
        shot_ = tests::Picture(window());
    }

    // The pixel x, y points from the bottom-left.
    Color4B at(int x, int y) const { return shot_.at(x, y); }

    void expectColour(int x, int y, Color4B expected, int tolerance = 0) {
        Color4B c = at(x, y);
        EXPECT_LE(std::abs(c.r - expected.r), tolerance) << "r at " << x << "," << y;
        EXPECT_LE(std::abs(c.g - expected.g), tolerance) << "g at " << x << "," << y;
        EXPECT_LE(std::abs(c.b - expected.b), tolerance) << "b at " << x << "," << y;
    }
    // Neither page covers the pixel.
    void expectBare(int x, int y) {
        Color4B c = at(x, y);
        EXPECT_FALSE(c == kRed || c == kBlue) << "page drawn at " << x << "," << y;
    }

    Scene* next_ = nullptr;
    tests::Picture shot_{0, 0, {}};
};

TEST_F(TransitionPixelsTest, SlideFromTheLeftShowsBothPagesHalfWay) {
    runTo(TransitionSlideIn::create(1.5f, next_, TransitionSlideIn::Edge::Left), 45);
    expectColour(2, 24, kBlue);
    expectColour(30, 24, kBlue);
    expectColour(33, 24, kRed);
    expectColour(61, 24, kRed);
}

TEST_F(TransitionPixelsTest, SlideFromTheTopShowsBothPagesHalfWay) {
    runTo(TransitionSlideIn::create(1.5f, next_, TransitionSlideIn::Edge::Top), 45);
    expectColour(32, 46, kBlue);
    expectColour(32, 25, kBlue);
    expectColour(32, 22, kRed);
}

struct FadeCase {
    int frames;  // of a one-second fade through white
    Color4B expected;
};

TEST_F(TransitionPixelsTest, FadePassesThroughWhite) {
    // A third of the cover over red, all white half-way, a third over blue.
    const FadeCase cases[] = {{10, {255, 85, 85, 255}}, {30, kWhite}, {50, {85, 85, 255, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        Director::getInstance().replaceScene(page(kRed));
        step();
        runTo(TransitionFade::create(1.f, page(kBlue), engine::core::Color3B::white()), c.frames);
        expectColour(32, 24, c.expected, 1);
        expectColour(1, 1, c.expected, 1);
    }
}

TEST_F(TransitionPixelsTest, SpinZoomShowsOnlyTheGrowingNewPageInTheSecondHalf) {
    runTo(TransitionSpinZoom::create(1.f, next_), 45);
    // Half size and upright: x 16..48, y 12..36.
    expectColour(32, 24, kBlue);
    expectColour(17, 13, kBlue);
    expectBare(14, 24);
    expectBare(1, 1);
}

TEST_F(TransitionPixelsTest, FlipShowsTheOldPageThenTheNewOne) {
    runTo(TransitionFlipAngular::create(1.f, next_, TransitionFlipAngular::Orientation::LeftOver),
          15);
    // Turned 45 degrees about the diagonal: the corners on it stay, the others come in.
    expectColour(32, 24, kRed);
    expectColour(2, 2, kRed);
    expectBare(1, 46);
    expectBare(62, 1);
    step(30);  // three quarters: the new page, as far from facing us the other way
    shot_ = tests::Picture(window());
    expectColour(32, 24, kBlue);
    expectColour(61, 45, kBlue);
    expectBare(1, 46);
}

}  // namespace

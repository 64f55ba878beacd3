// The celebration on the manual clock with a fixed seed: fifteen balloons in three waves at
// the times their draws give, popped by taps one by one, gone after the last wave, the tune
// and the promotion at their times, the paint button's pulse and chimes, and Back in the
// middle leaving nothing behind that could still fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "KOVAS/touch/KOVAS_SkeletonNode.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/game/puzzle/PuzzlePageFixture.h"
#include "tests/support/WholeRedraw.h"

namespace puzzle_test {
namespace {

using engine::core::Size;
using kovas::KOVAS_SkeletonNode;

constexpr unsigned kSeed = 4242;

// What the celebration's draws give for a seed, drawn in the same order from the same
// generator: the first colour, then per balloon its scale, speed and gap.
struct Expected {
    int colour;
    std::vector<float> scale, speed, delay;
};
Expected expectedFor(unsigned seed, float W) {
    std::srand(seed);
    auto u = [] { return static_cast<float>(std::rand() / 2147483648.0); };
    Expected e;
    e.colour = std::rand() % 3;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            e.scale.push_back(W * (0.25f + 0.1f * u()) / 577.f);
            e.speed.push_back(0.6f + 0.15f * u());
            e.delay.push_back(col * (0.5f + 0.25f * u()) + 0.75f * 5 * row);
        }
    return e;
}

class CelebrationTest : public PuzzlePageTest {
  protected:
    // Theme 5's puzzle solved; the finger lifts from the last piece with the generator at
    // kSeed. Returns the clock at that moment.
    double solve(game::puzzlePageLayer* page) {
        const auto& pieces = page->getPieces();
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
            place(pieces[i]);
        carry(pieces.back(), {0, 0});
        std::srand(kSeed);
        h().touchEnded(0, pieces.back()->getFinalPosition());
        return h().clock().now();
    }
    static Vec2 centreOf(KOVAS_SkeletonNode* balloon) {
        const auto box = balloon->getSkeleton()->getSkeletonBounds();
        return balloon->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }
};

struct WindowCase {
    const char* name;
    Size window;
    float startY;
};

class BalloonWaves : public CelebrationTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(BalloonWaves, FifteenBalloonsInThreeWavesAtTheirDrawnTimes) {
    const WindowCase& c = GetParam();
    start(c.window);
    game::puzzlePageLayer* page = openReady(5);
    ASSERT_NE(page, nullptr);
    const double t0 = solve(page);
    const Expected e = expectedFor(kSeed, c.window.width);

    auto balloons = page->getBalloons();
    ASSERT_EQ(balloons.size(), 15u);
    ASSERT_EQ(page->getBalloonDelays().size(), 15u);
    for (std::size_t i = 0; i < balloons.size(); ++i) {
        SCOPED_TRACE(i);
        const int row = static_cast<int>(i) / 5, col = static_cast<int>(i) % 5;
        KOVAS_SkeletonNode* b = balloons[i];
        EXPECT_EQ(b->getLocalZOrder(), 90);
        // The first balloon's delay is 0: it rises at once.
        EXPECT_EQ(b->getEnabled(), i == 0);
        EXPECT_TRUE(b->getNotPassThrough());
        EXPECT_NEAR(b->getPositionX(), (0.16f + col * 0.16f) * c.window.width, 0.01f);
        EXPECT_NEAR(b->getPositionY(), c.startY, 0.01f);
        EXPECT_FLOAT_EQ(b->getScale(), e.scale[i]);
        EXPECT_FLOAT_EQ(b->getSkeleton()->getTimeScale(), e.speed[i]);
        EXPECT_FLOAT_EQ(page->getBalloonDelays()[i], e.delay[i]);
        const auto* colour = b->getSkeleton()->getState().getCurrent(1);
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(colour->getAnimation().name,
                  "set " + std::to_string((e.colour + static_cast<int>(i)) % 3 + 1));
        // Waves start at 0, 3.75 s and 7.5 s, each balloon of a row a gap after the last.
        if (col == 0) {
            EXPECT_FLOAT_EQ(e.delay[i], 3.75f * row);
        }
    }
    // Each balloon can be popped from its own start on, and not before.
    for (std::size_t i = 1; i < balloons.size(); ++i) {
        const double startsAt = t0 + e.delay[i];
        h().runFor(static_cast<float>(startsAt - h().clock().now()) - 0.05f);
        EXPECT_FALSE(balloons[i]->getEnabled()) << i;
        h().runFor(0.1f);
        EXPECT_TRUE(balloons[i]->getEnabled()) << i;
    }
    // Risen out of the top, every balloon is gone a second after its rise ends.
    h().runFor(static_cast<float>(t0 + e.delay.back() + 6.f / 0.6f + 1.2f - h().clock().now()));
    EXPECT_TRUE(page->getBalloons().empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, BalloonWaves,
                         ::testing::Values(WindowCase{"4x3", {640, 480}, -72.f},
                                           WindowCase{"16x9", {640, 360}, -72.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A child taps every balloon as soon as it shows: each pops once, with one of its sounds, and
// all are gone a second after their pop ends.
TEST_F(CelebrationTest, EveryBalloonPopsWhenTapped) {
    start({640, 400});
    game::puzzlePageLayer* page = openReady(5);
    ASSERT_NE(page, nullptr);
    solve(page);
    const auto all = page->getBalloons();
    ASSERT_EQ(all.size(), 15u);
    std::set<KOVAS_SkeletonNode*> popped;
    for (int frame = 0; frame < 60 * 25 && popped.size() < all.size(); ++frame) {
        h().step();
        for (KOVAS_SkeletonNode* b : page->getBalloons()) {
            const Vec2 at = centreOf(b);
            // Clear of the buttons in the top corners and the promotion at the bottom edge.
            if (!b->getEnabled() || at.y < 100.f || at.y > 300.f) continue;
            const std::size_t pops = sounds_->startedLike("balloon_").size();
            h().tap(at, 3);
            ASSERT_EQ(sounds_->startedLike("balloon_").size(), pops + 1);
            EXPECT_FALSE(b->getEnabled());
            popped.insert(b);
            // A second tap on a popped balloon does nothing more.
            h().tap(at, 3);
            EXPECT_EQ(sounds_->startedLike("balloon_").size(), pops + 1);
            break;
        }
    }
    EXPECT_EQ(popped.size(), all.size());
    // The slowest pop, a deflating balloon at its lowest speed, lasts under 4 s.
    h().runFor(5.1f);
    EXPECT_TRUE(page->getBalloons().empty());
}

TEST_F(CelebrationTest, TunePromotionAndThePulsingPaintButton) {
    start({400, 250});
    game::puzzlePageLayer* page = openReady(5);
    ASSERT_NE(page, nullptr);
    kovas::KOVAS_Button* paint = page->getPaintButton();
    const float s = paint->getScale();
    auto* adv = game::PuzzleSelector::sharedInstance()->getAdvButton();
    ASSERT_NE(adv, nullptr);
    const float advHidden = adv->getPositionY();

    const double t0 = solve(page);
    const float d = page->getBalloonDelays().back() * 0.5f + 1.f;
    EXPECT_NE(page->getHappyMusicId(), -1);
    EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 0.0001f);
    ASSERT_EQ(soundCount("happy_win_long.mp3"), 1u);
    EXPECT_NEAR(sounds_->startedLike("happy_win_long.mp3")[0].at, t0, 0.001);

    h().runFor(static_cast<float>(t0 + d + 0.05 - h().clock().now()));
    EXPECT_EQ(adv->getPositionY(), advHidden);
    h().runFor(1.f);
    EXPECT_GT(adv->getPositionY(), advHidden);

    // At 2d the applause again, the tune ends and the music comes back.
    h().runFor(static_cast<float>(t0 + 2 * d + 0.05 - h().clock().now()));
    EXPECT_EQ(page->getHappyMusicId(), -1);
    EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 0.3f);
    const auto applause = sounds_->startedLike("applausi.mp3");
    ASSERT_EQ(applause.size(), 2u);
    EXPECT_NEAR(applause[1].at - t0, 2 * d, 0.02);
    EXPECT_FALSE(page->getPaintPulseStarted());

    // The pulse starts a second later; the first chime 8.45 s into it, the second 0.4 s on.
    h().runFor(1.05f);
    EXPECT_TRUE(page->getPaintPulseStarted());
    float largest = 0.f;
    for (int frame = 0; frame < 600; ++frame) {
        h().step();
        largest = std::max(largest, paint->getScale());
    }
    const auto dings = sounds_->startedLike("ding.mp3");
    const auto dings2 = sounds_->startedLike("ding2.mp3");
    ASSERT_EQ(dings.size(), 1u);
    ASSERT_EQ(dings2.size(), 1u);
    const double pulseAt = t0 + 2 * d + 1;
    EXPECT_NEAR(dings[0].at - pulseAt, 8.45, 0.03);
    EXPECT_NEAR(dings2[0].at - dings[0].at, 0.4, 0.03);
    EXPECT_NEAR(largest, 1.2f * s, 0.001f);
    // Then one every 8.85 s.
    h().runFor(static_cast<float>(dings[0].at + 8.85 + 0.05 - h().clock().now()));
    EXPECT_EQ(soundCount("ding.mp3"), 2u);
    // A second start changes nothing.
    page->startButtonPaintPulse();
    EXPECT_EQ(paint->getNumberOfRunningActions(), 1u);
}

// Once the balloons are gone the pulsing paint button is all that moves: each frame draws again
// only inside the button's box at its largest, and the window is what a whole redraw shows.
TEST_F(CelebrationTest, TheIdlePageRedrawsOnlyThePulsingPaintButton) {
    start({400, 250});
    game::puzzlePageLayer* page = openReady(5);
    ASSERT_NE(page, nullptr);
    kovas::KOVAS_Button* paint = page->getPaintButton();
    const float s = paint->getScale();
    solve(page);
    for (int frame = 0;
         frame < 60 * 60 && !(page->getPaintPulseStarted() && page->getBalloons().empty()); ++frame)
        h().step();
    ASSERT_TRUE(page->getPaintPulseStarted());
    ASSERT_TRUE(page->getBalloons().empty());
    // Whatever else was still settling (the promotion rising) comes to rest.
    h().runFor(2.f);

    const Vec2 centre = paint->convertToWorldSpaceAR({0.f, 0.f});
    const engine::core::Size size = paint->getContentSize();
    const float halfWidth = size.width * 1.2f * s / 2.f + 2.f;
    const float halfHeight = size.height * 1.2f * s / 2.f + 2.f;
    const engine::render::PixelBox button{
        static_cast<int>(centre.x - halfWidth), static_cast<int>(centre.y - halfHeight),
        static_cast<int>(centre.x + halfWidth) + 1, static_cast<int>(centre.y + halfHeight) + 1};
    engine::render::Renderer& renderer = h().renderer();
    int changed = 0;
    // A whole pulse comes round every 8.85 s.
    for (int frame = 0; frame < 600; ++frame) {
        h().step();
        const engine::render::Damage& damage = renderer.getLastDamage();
        ASSERT_FALSE(damage.whole) << "frame " << frame;
        for (const engine::render::PixelBox& box : damage.boxes)
            ASSERT_EQ(box.intersection(button), box)
                << "frame " << frame << " box " << box.x0 << "," << box.y0 << "-" << box.x1 << ","
                << box.y1;
        if (damage.isEmpty()) continue;
        if (changed++ % 10 == 0) {
            const engine::render::Image partly = renderer.readImage();
            const engine::render::Image whole = testsupport::wholeRedraw(renderer);
            ASSERT_TRUE(partly.getDataLength() == whole.getDataLength() &&
                        std::equal(partly.getData(), partly.getData() + partly.getDataLength(),
                                   whole.getData()))
                << "frame " << frame;
        }
    }
    EXPECT_GT(changed, 30);
}

// The theme's name comes a second after the last piece, over the celebration tune: the tune
// steps back to a fifth of the effects volume while the name is said and comes back after it.
TEST_F(CelebrationTest, TheTuneStepsBackWhileTheNameIsSaid) {
    start({400, 250});
    game::puzzlePageLayer* page = openReady(5);
    ASSERT_NE(page, nullptr);
    const double t0 = solve(page);
    const int tune = page->getHappyMusicId();
    ASSERT_NE(tune, -1);
    engine::audio::AudioEngine* player = audio()->getPlayer();
    const float full = audio()->getEffectsVolume();
    EXPECT_FLOAT_EQ(player->getVolume(tune), full);

    h().runFor(static_cast<float>(t0 + 1.05 - h().clock().now()));
    ASSERT_EQ(soundCount("5.mp3"), 1u);
    EXPECT_FLOAT_EQ(player->getVolume(tune), 0.2f * full);

    h().runFor(static_cast<float>(t0 + 1 + 1.6 + 0.05 - h().clock().now()));
    EXPECT_FLOAT_EQ(player->getVolume(tune), full);
}

// Back while balloons fly and the tune plays: the page goes, the tune stops, the music comes
// back, and a minute later nothing of the page has sounded.
TEST_F(CelebrationTest, BackInTheMiddleLeavesNothingBehind) {
    start({800, 500});
    game::puzzlePageLayer* page = openReady(5);
    ASSERT_NE(page, nullptr);
    solve(page);
    h().runFor(4.f);
    for (KOVAS_SkeletonNode* b : page->getBalloons())
        if (b->getEnabled()) {
            h().tap(centreOf(b), 3);
            break;
        }
    h().pressBack();
    h().runFor(2.5f);
    ASSERT_NE(otherPage(), nullptr);
    EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 0.3f);
    EXPECT_TRUE(audio()->getPlayer() != nullptr);
    const std::size_t before = sounds_->started.size();
    const double leftAt = h().clock().now();
    h().runFor(60.f);
    for (std::size_t i = before; i < sounds_->started.size(); ++i)
        ADD_FAILURE() << sounds_->started[i].file << " at " << sounds_->started[i].at - leftAt;
    EXPECT_EQ(otherPage()->type, game::GameManager::SCENE_MAIN_PAGE);
}

// Hue in degrees of a colour saturated enough to have one; -1 for greys, whites and inks.
float hueOf(float r, float g, float b) {
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi < 0.25f || hi - lo < 0.25f * hi) return -1.f;
    float h = hi == r   ? (g - b) / (hi - lo)
              : hi == g ? 2.f + (b - r) / (hi - lo)
                        : 4.f + (r - g) / (hi - lo);
    h *= 60.f;
    return h < 0.f ? h + 360.f : h;
}

float hueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.f - d);
}

// Each balloon pops in its own colour, whichever of its ways of popping the draw picks: what
// shows of it in the frames after the tap (burst, shreds or the balloon going down) has the
// hue of the balloon it was. Only the balloons are drawn, so nothing else colours the frame.
TEST_F(CelebrationTest, EveryPopIsTheColourOfItsBalloon) {
    start({640, 400});
    game::puzzlePageLayer* page = openReady(5);
    ASSERT_NE(page, nullptr);
    solve(page);
    for (engine::scene::Node* child : page->getChildren())
        if (!dynamic_cast<KOVAS_SkeletonNode*>(child)) child->setVisible(false);
    std::set<int> huesSeen;
    int checked = 0;
    for (int frame = 0; frame < 60 * 12 && checked < 9; ++frame) {
        h().step();
        for (KOVAS_SkeletonNode* b : page->getBalloons()) {
            const Vec2 at = centreOf(b);
            if (!b->getEnabled() || at.y < 100.f || at.y > 300.f) continue;
            for (KOVAS_SkeletonNode* other : page->getBalloons())
                other->setVisible(other == b);
            auto& skeleton = b->getSkeleton()->getSkeleton();
            const auto& body = skeleton.slots()[skeleton.data().findSlot("body")].color;
            const float balloonHue = hueOf(body.r, body.g, body.b);
            ASSERT_GE(balloonHue, 0.f);
            h().tap(at, 3);
            h().step(4);
            const engine::render::Image shot = h().screenshot();
            const auto box = b->getSkeleton()->getSkeletonBounds();
            const Vec2 low = b->convertToWorldSpace({box.getMinX(), box.getMinY()});
            const Vec2 high = b->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
            int coloured = 0, own = 0;
            for (int y = std::max(0, static_cast<int>(low.y));
                 y < std::min(shot.getHeight(), static_cast<int>(high.y)); ++y)
                for (int x = std::max(0, static_cast<int>(low.x));
                     x < std::min(shot.getWidth(), static_cast<int>(high.x)); ++x) {
                    // The screenshot's rows run from the top.
                    const std::uint8_t* p =
                        shot.getData() +
                        (static_cast<std::size_t>(shot.getHeight() - 1 - y) * shot.getWidth() + x) *
                            4;
                    const float hue = hueOf(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f);
                    if (hue < 0.f) continue;
                    ++coloured;
                    if (hueDistance(hue, balloonHue) < 25.f) ++own;
                }
            ASSERT_GT(coloured, 50) << "nothing of the pop shows";
            // Antialiased edges against the ink are all that may differ.
            EXPECT_GT(own, coloured * 9 / 10)
                << "balloon of hue " << balloonHue << ": " << own << " of " << coloured;
            huesSeen.insert(static_cast<int>(balloonHue));
            ++checked;
            for (KOVAS_SkeletonNode* other : page->getBalloons())
                other->setVisible(true);
            break;
        }
    }
    EXPECT_EQ(huesSeen.size(), 3u) << "red, blue and yellow balloons all popped";
}

}  // namespace
}  // namespace puzzle_test

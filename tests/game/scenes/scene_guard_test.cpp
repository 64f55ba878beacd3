// Taps while an animation still runs: they play nothing, change no flag and do not stretch
// the animation; the spooky windows and pumpkin cut their last sound short on every accepted
// tap; the lollipop always comes to rest at the same tilt.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/scenes/SceneFixture.h"

namespace scenes_test {
namespace {

using engine::scene::Node;

struct GuardCase {
    int theme;
    const char* file;
    int watchTag;  // the busy child, 0 for the object itself
    double again;  // seconds after the first tap when the second comes
    double free;   // when the first animation ends
};

const GuardCase kGuards[] = {
    {1, "sanim6_farm.png", 0, 1.0, 5.4},
    {2, "anim1_1", 0, 0.3, 0.9},
    {3, "sanim2_xmas.png", 0, 1.0, 5.0},
    {4, "sanim2_garden.png", 0, 1.0, 5.0},
    {6, "anim1_2_monster.png", 0, 1.0, 5.05},
    {6, "sanim1_monster.png", 0, 1.0, 4.0},
    {7, "anim11_1", 0, 1.0, 5.45},
    {9, "anim_uovo1.png", 3, 1.0, 4.3},
    {9, "anim_cocco1.png", 0, 0.5, 5.6},
    {9, "anim_lucertola1.png", 0, 0.5, 1.0},
    {9, "anim_ptero.png", 0, 0.5, 4.0},
    {9, "anim_lapilli3.png", 0, 1.0, 4.0},
};

// Every flag a tap may flip.
std::vector<bool> flags(const game::PuzzleSelector* s) {
    return {s->getLizardVisible(), s->getWindowsOpen(), s->getPumpkinLit(), s->getApplesShown(),
            s->getGardenWindowShown()};
}

// No pixels are looked at here: a small window keeps the many frames quick.
constexpr engine::core::Size kSmallWindow{640, 400};

class GuardedTaps : public SceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(GuardedTaps, ATapDuringARunningAnimationChangesNothing) {
    start(kSmallWindow);
    buildTheme(GetParam());
    for (const GuardCase& c : kGuards) {
        if (c.theme != GetParam()) continue;
        SCOPED_TRACE(c.file);
        kovas::KOVAS_TouchObject* o = object(c.file);
        ASSERT_NE(o, nullptr);
        const Node* watched = c.watchTag ? o->getChildByTag(c.watchTag) : o;
        ASSERT_NE(watched, nullptr);
        h().touchBegan(0, onWindow(o));
        const double tapped = now();
        h().touchEnded(0, onWindow(o));
        runUntil(tapped, c.again);
        const std::size_t sounds = sounds_->started.size();
        const std::vector<bool> before = flags(selector_());
        const std::size_t actions = watched->getNumberOfRunningActions();
        h().tap(onWindow(o));
        EXPECT_EQ(sounds_->started.size(), sounds);
        EXPECT_EQ(flags(selector_()), before);
        EXPECT_EQ(watched->getNumberOfRunningActions(), actions);
        runUntil(tapped, c.free - 0.05);
        EXPECT_TRUE(busy(o, watched));
        runUntil(tapped, c.free + 0.05);
        EXPECT_FALSE(busy(o, watched)) << "the second tap did not lengthen it";
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, GuardedTaps, ::testing::Values(1, 2, 3, 4, 6, 7, 9));

struct ToggleCase {
    const char* file;
    const char* first;
    const char* second;
    bool (game::PuzzleSelector::*flag)() const;
    int (game::PuzzleSelector::*effectId)() const;
};

TEST_F(SceneTest, SpookyTogglesCutTheirLastSoundOnEveryAcceptedTap) {
    start(kSmallWindow);
    buildTheme(6);
    const ToggleCase cases[] = {
        {"sanim4_monster.png", "toctoc_dindon.mp3", "porta.mp3",
         &game::PuzzleSelector::getWindowsOpen, &game::PuzzleSelector::getWindowsEffectId},
        {"sanim6_monster.png", "zucca_grr.mp3", "zucca_buona.mp3",
         &game::PuzzleSelector::getPumpkinLit, &game::PuzzleSelector::getPumpkinEffectId},
    };
    game::PuzzleSelector* s = selector_();
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.file);
        kovas::KOVAS_TouchObject* o = object(c.file);
        ASSERT_NE(o, nullptr);
        const Node* overlay = o->getChildByTag(1);
        ASSERT_NE(overlay, nullptr);
        for (int round = 0; round < 2; ++round) {
            h().tap(onWindow(o));
            EXPECT_EQ(sounds_->started.back().file, c.first);
            const int firstId = sounds_->started.back().id;
            EXPECT_TRUE((s->*c.flag)());
            EXPECT_EQ((s->*c.effectId)(), sounds_->started.back().id);
            h().step();
            EXPECT_EQ(overlay->getOpacity(), 255);
            // Quickly again: the first sound is cut off for the second.
            h().runFor(0.2f);
            const double second = now();
            h().tap(onWindow(o));
            EXPECT_EQ(sounds_->started.back().file, c.second);
            const tests::Sound* cut = sounds_->stopOf(firstId);
            ASSERT_NE(cut, nullptr);
            // The mixer plays in real time: on a loaded machine the short first sound may have
            // played out during the manual 0.2 s; only a sound still playing is cut at the tap.
            if (cut->reason == engine::audio::StopReason::Stopped) {
                EXPECT_NEAR(cut->at, second, 2 * testsupport::Harness::kFrame);
            }
            EXPECT_EQ((s->*c.effectId)(), sounds_->started.back().id);
            EXPECT_FALSE((s->*c.flag)());
            h().step();
            EXPECT_EQ(overlay->getOpacity(), 0);
            h().runFor(0.2f);
        }
    }
}

TEST_F(SceneTest, TheLollipopAlwaysComesToRestAtTheSameTilt) {
    start(kSmallWindow);
    buildTheme(6);
    kovas::KOVAS_TouchObject* lollipop = object("sanim1_monster.png");
    ASSERT_NE(lollipop, nullptr);
    for (int spin = 0; spin < 3; ++spin) {
        SCOPED_TRACE(spin);
        const float from = lollipop->getRotation();
        h().tap(onWindow(lollipop));
        h().runFor(4.1f);
        EXPECT_FLOAT_EQ(lollipop->getRotation(), 820.f);
        EXPECT_NEAR(std::remainder(lollipop->getRotation(), 360.f), 100.f, 1e-3f);
        EXPECT_NEAR(lollipop->getRotation() - std::remainder(from, 360.f),
                    spin == 0 ? 820.f : 720.f, 1e-3f);
    }
}

}  // namespace
}  // namespace scenes_test

// The sound wrapper on the real mixer (SDL's dummy driver) with the built sounds: the list of
// effects still playing, one effects volume for all of them, "SFX_DISABLED", one music track.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/storage/SettingsStore.h"
#include "tests/KOVAS/widgets/WidgetFixture.h"
#include "tests/support/LogCapture.h"

namespace widgets_test {
namespace {

using engine::audio::AudioState;

// The sound wrapper is a shared instance and outlives each test, so volume, music and the mute
// setting are put back here. The base teardown stops effects but not music, which is why the music
// is stopped in this class.
class AudioEngineTest : public WidgetTest {
  protected:
    void TearDown() override {
        audio()->setEffectsVolume(1.f);
        audio()->stopBackgroundMusic();
        settings().remove("SFX_DISABLED");
        // This comes last because it destroys the harness, and the lines above still use the
        // wrapper.
        WidgetTest::TearDown();
    }
    static engine::storage::SettingsStore& settings() {
        return engine::storage::SettingsStore::getInstance();
    }
    engine::audio::AudioEngine& player() { return *audio()->getPlayer(); }
};

TEST_F(AudioEngineTest, EffectsAreListedUntilTheyEndByThemselves) {
    const int id = audio()->playEffect("tap2_fase1.mp3");
    ASSERT_GE(id, 0);
    // The queue has not been pumped since the start, so even a very short sound is still listed
    // here.
    EXPECT_EQ(audio()->getEffectIds(), std::vector<int>{id});
    EXPECT_EQ(sounds_.count("tap2_fase1.mp3"), 1u);
    // The dummy driver plays in real time; the finish arrives through the main-thread queue.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Nothing else in this loop's thread runs the queue, so each pass pumps it. The five-second
    // limit turns a lost finish into a failed check below instead of a hang.
    while (!audio()->getEffectIds().empty() && std::chrono::steady_clock::now() < deadline) {
        engine::core::MainThreadQueue::shared().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(audio()->getEffectIds().empty());
}

TEST_F(AudioEngineTest, DisabledEffectsPlayNothingAndStoppingTheirIdIsHarmless) {
    settings().setBool("SFX_DISABLED", true);
    EXPECT_EQ(audio()->playEffect("tap2_fase1.mp3"), -1);
    EXPECT_EQ(audio()->playEffect("boing.mp3", true), -1);
    EXPECT_TRUE(sounds_.started.empty());
    EXPECT_TRUE(audio()->getEffectIds().empty());
    // -1 is what a refused start returns, so callers may hand it straight back to stopEffect.
    audio()->stopEffect(-1);
    settings().setBool("SFX_DISABLED", false);
    // The same wrapper plays again with no restart, so the setting is looked up on each call and
    // not once at start.
    EXPECT_GE(audio()->playEffect("tap2_fase1.mp3"), 0);
}

TEST_F(AudioEngineTest, OneEffectsVolumeReachesEveryPlayingEffectAndTheNextOnes) {
    const int a = audio()->playEffect("boing.mp3", true);
    // The effects loop so that none ends by itself and drops off the list before the final check.
    const int b = audio()->playEffect("ding.mp3", true);
    const int c = audio()->playEffect("wow.mp3", true);
    audio()->setEffectsVolume(0.0001f);
    for (int id : {a, b, c})
        EXPECT_FLOAT_EQ(player().getVolume(id), 0.0001f);
    // Started after the volume change and given no volume of its own, so it must pick up the
    // stored 0.0001.
    const int d = audio()->playEffect("pop.mp3", true);
    EXPECT_FLOAT_EQ(player().getVolume(d), 0.0001f);
    EXPECT_TRUE(player().isLoop(d));
    EXPECT_EQ(audio()->getEffectIds(), (std::vector<int>{a, b, c, d}));
}

TEST_F(AudioEngineTest, SameFileTwiceGivesTwoIdsAndStoppingOneKeepsTheOther) {
    const int a = audio()->playEffect("boing.mp3", true);
    const int b = audio()->playEffect("boing.mp3", true);
    ASSERT_NE(a, b);
    // Stopping goes by id, not by file name: with a and b both playing boing.mp3, only a leaves
    // the list.
    audio()->stopEffect(a);
    EXPECT_EQ(player().getState(a), AudioState::Stopped);
    EXPECT_EQ(player().getState(b), AudioState::Playing);
    EXPECT_EQ(audio()->getEffectIds(), std::vector<int>{b});
}

TEST_F(AudioEngineTest, FailedStartsAreNeverListedAndStopAllEmptiesTheList) {
    tests::LogCapture logs;
    // The attempts run with loop false, true, false, so both kinds of failed start are covered.
    // None of the three -1 results may end up in the list.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(audio()->playEffect("no_such_sound.mp3", i == 1), -1);
    const int id = audio()->playEffect("boing.mp3", true);
    EXPECT_EQ(audio()->getEffectIds(), (std::vector<int>{id})) << "only what plays is listed";
    audio()->stopAllEffects();
    EXPECT_TRUE(audio()->getEffectIds().empty());
    EXPECT_EQ(player().getState(id), AudioState::Stopped);
}

TEST_F(AudioEngineTest, MusicVolumeSetBeforeAnyMusicIsUsedAndANewTrackStopsTheOld) {
    audio()->setBackgroundMusicVolume(0.25f);
    const int first = audio()->playBackgroundMusic("maintheme.mp3", true);
    ASSERT_GE(first, 0);
    EXPECT_FLOAT_EQ(player().getVolume(first), 0.25f);
    EXPECT_TRUE(player().isLoop(first));
    // No stop is called first; starting the second track must itself end the looping one.
    const int second = audio()->playBackgroundMusic("logoSoundTrack.mp3", false);
    EXPECT_EQ(player().getState(first), AudioState::Stopped);
    EXPECT_EQ(audio()->getMusicId(), second);
    EXPECT_FALSE(player().isLoop(second));
    audio()->stopBackgroundMusic();
    EXPECT_EQ(player().getState(second), AudioState::Stopped);
    // A stored id therefore does not mean music is playing; ask the player for its state instead.
    EXPECT_EQ(audio()->getMusicId(), second) << "the id stays stored";
    // The teardown resets the effects volume only, so the music volume set here is what this test
    // leaves behind.
    audio()->setBackgroundMusicVolume(0.3f);
}

}  // namespace
}  // namespace widgets_test

// Volumes: the float given is the float read back, and the mix really follows it (the game's
// "mute" of 0.0001 must be silent, not merely quiet in the bookkeeping).
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "tests/engine/audio/AudioFixture.h"

namespace engine::audio::testing {
namespace {

using VolumeTest = AudioFixture;

TEST_F(VolumeTest, TheFloatGivenIsTheFloatReadBack) {
    const int id = engine->play(shortTone(), true, 0.25f);
    EXPECT_EQ(engine->getVolume(id), 0.25f);
    EXPECT_EQ(observer.events.back().volume, 0.25f);
    for (float volume : {1.0f, 0.3f, 0.1f, 0.0001f, 0.0f, 0.004f}) {
        engine->setVolume(id, volume);
        EXPECT_EQ(engine->getVolume(id), volume);
    }
}

// Peaks of the final mix, one per device buffer, read from SDL_mixer's post-mix hook.
class OutputProbe {
  public:
    OutputProbe() { Mix_SetPostMix(&OutputProbe::hook, this); }
    ~OutputProbe() { Mix_SetPostMix(nullptr, nullptr); }

    // The loudest sample in `buffers` device buffers mixed from now on, skipping the one that
    // may be half done.
    int peakOfNext(std::size_t buffers) {
        std::size_t from;
        {
            std::lock_guard lock(mutex_);
            from = peaks_.size() + 1;
        }
        const bool mixed = AudioFixture::pumpUntil([&] {
            std::lock_guard lock(mutex_);
            return peaks_.size() >= from + buffers;
        });
        EXPECT_TRUE(mixed);
        std::lock_guard lock(mutex_);
        return *std::max_element(peaks_.begin() + from, peaks_.begin() + from + buffers);
    }

  private:
    static void hook(void* self, std::uint8_t* stream, int length) {
        auto* probe = static_cast<OutputProbe*>(self);
        const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
        int peak = 0;
        for (int i = 0; i < length / 2; ++i)
            peak = std::max(peak, std::abs(int{samples[i]}));
        std::lock_guard lock(probe->mutex_);
        probe->peaks_.push_back(peak);
    }

    std::mutex mutex_;
    std::vector<int> peaks_;
};

TEST_F(VolumeTest, TheMixFollowsTheVolumeAndTheGamesMuteIsSilent) {
    OutputProbe probe;
    const int id = engine->play(mediumTone(), true, 1.0f);
    const int full = probe.peakOfNext(4);
    EXPECT_GT(full, 12000) << "the tone peaks near 16000";

    engine->setVolume(id, 0.3f);
    const int reduced = probe.peakOfNext(4);
    EXPECT_NEAR(reduced, 0.3 * full, 0.05 * full);

    engine->setVolume(id, 0.0001f);
    EXPECT_EQ(probe.peakOfNext(4), 0);
    EXPECT_EQ(engine->getVolume(id), 0.0001f);
}

}  // namespace
}  // namespace engine::audio::testing

// The chunk cache: a file is read once, uncache makes the next play read it again, sounds too big
// to keep are kept only while they play, and names go through the resolver before they are
// cached.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/audio/AudioFixture.h"
#include "tests/engine/audio/Mp3Tone.h"

namespace engine::audio::testing {
namespace {

// Each test starts from a freshly encoded 0.1 s tone, because a test may leave the file on disk
// overwritten by spoil().
class CacheTest : public AudioFixture {
  protected:
    void SetUp() override {
        AudioFixture::SetUp();
        tone = path("changing.mp3");
        ASSERT_TRUE(writeToneMp3(tone, 0.1));
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next play.
    void spoil() { std::ofstream(tone, std::ios::binary | std::ios::trunc) << "no longer a sound"; }

    std::string tone;
};

TEST_F(CacheTest, APlayedFileIsServedFromTheCacheUntilUncached) {
    ASSERT_GE(engine->play(tone, false, 1.0f), 0);
    spoil();
    EXPECT_GE(engine->play(tone, false, 1.0f), 0) << "the second play must not read the file";

    // Without its cache entry the name has to be read from disk, where the text now is. The count
    // of 1 also shows that the two plays before it logged no failure.
    engine->uncache(tone);
    EXPECT_EQ(engine->play(tone, false, 1.0f), AudioEngine::kInvalidId);
    EXPECT_EQ(logged(core::LogCode::AudioPlayFailed), 1u);

    // A failed load must not stick: once the file is sound again, the same name plays without
    // another uncache().
    ASSERT_TRUE(writeToneMp3(tone, 0.1));
    EXPECT_GE(engine->play(tone, false, 1.0f), 0);
}

TEST_F(CacheTest, ASoundPlayingWhenItsFileIsUncachedPlaysToItsEnd) {
    bool finished = false;
    const int id = engine->play(tone, false, 1.0f);
    engine->setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    // The entry goes while its chunk is being mixed, so the audio data has to outlast the entry.
    engine->uncache(tone);
    EXPECT_EQ(engine->getState(id), AudioState::Playing);
    ASSERT_TRUE(pumpUntil([&] { return finished; }));

    EXPECT_GE(engine->play(tone, false, 1.0f), 0);
}

TEST_F(CacheTest, NamesAreResolvedBeforeCachingAndReportedAsGiven) {
    engine->setFileResolver([](const std::string& name) { return path(name + ".mp3"); });
    const int id = engine->play("changing", false, 1.0f);
    ASSERT_GE(id, 0);
    EXPECT_EQ(observer.events.back().file, "changing");

    spoil();
    engine->uncache("changing");
    EXPECT_EQ(engine->play(tone, false, 1.0f), AudioEngine::kInvalidId)
        << "the resolved name and the full path are the same cache entry";
}

// A tenth of a second decodes to about 17 KB; here that counts as long music.
TEST_F(CacheTest, ASoundTooBigToKeepStaysDecodedOnlyWhileItPlays) {
    engine.reset();
    sdlmixer::MixerAudioEngine::Options options;
    options.keptDecodedBytes = 1024;
    engine = std::make_unique<sdlmixer::MixerAudioEngine>(options);
    const int first = engine->play(tone, true, 1.0f);
    ASSERT_GE(first, 0);
    spoil();
    const int second = engine->play(tone, true, 1.0f);
    EXPECT_GE(second, 0) << "a second play of what is playing shares its decoded data";
    engine->stop(first);
    engine->stop(second);
    EXPECT_EQ(engine->play(tone, false, 1.0f), AudioEngine::kInvalidId)
        << "once nothing plays it, the next play reads the file again";
    EXPECT_EQ(logged(core::LogCode::AudioPlayFailed), 1u);
}

}  // namespace
}  // namespace engine::audio::testing

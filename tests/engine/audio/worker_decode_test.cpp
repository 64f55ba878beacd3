// Big files decode on a worker thread: play() returns at once with the sound counted as
// playing, and the mixer gets it in the frame after the data is ready; stopped, paused, played
// twice or damaged meanwhile, each ends as the caller asked. Every file counts as big here.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/MainThreadQueue.h"
#include "tests/engine/audio/AudioFixture.h"

namespace engine::audio::testing {
namespace {

class WorkerDecodeTest : public AudioFixture {
  protected:
    void SetUp() override {
        AudioFixture::SetUp();
        engine.reset();
        sdlmixer::MixerAudioEngine::Options options;
        options.inlineDecodeBytes = 0;
        engine = std::make_unique<sdlmixer::MixerAudioEngine>(options);
        engine->addObserver(&observer);
    }
};

TEST_F(WorkerDecodeTest, PlayReturnsAtOnceAndTheMixerGetsTheSoundOnceDecoded) {
    const int id = engine->play(mediumTone(), true, 0.5f);
    ASSERT_GE(id, 0);
    EXPECT_EQ(engine->getState(id), AudioState::Playing);
    EXPECT_EQ(observer.events.size(), 1u) << "observers hear of the start at once";
    EXPECT_EQ(Mix_Playing(-1), 0) << "nothing reached the mixer inside play()";
    // Frames run until the worker's decode has landed.
    ASSERT_TRUE(pumpUntil([] { return Mix_Playing(-1) == 1; }));
    EXPECT_EQ(engine->getState(id), AudioState::Playing);
    // Decoded once: the next play is a cached one that starts inside play().
    const int again = engine->play(mediumTone(), true, 0.5f);
    EXPECT_EQ(Mix_Playing(-1), 2);
    engine->stop(again);
    engine->stop(id);
    EXPECT_EQ(loggedTotal(), 0u);
}

TEST_F(WorkerDecodeTest, WhatHappensWhileDecodingIsHonouredWhenItLands) {
    const int stopped = engine->play(mediumTone(), true, 1.0f);
    const int first = engine->play(shortTone(), true, 1.0f);
    const int second = engine->play(shortTone(), true, 0.2f);
    engine->stop(stopped);
    engine->setVolume(second, 0.7f);
    engine->pauseAll();
    ASSERT_TRUE(pumpUntil([] { return Mix_Playing(-1) == 2; }));
    pumpFor(std::chrono::milliseconds(50));  // the stopped one's file lands too, and stays off
    EXPECT_EQ(engine->getState(stopped), AudioState::Stopped);
    EXPECT_EQ(engine->getState(first), AudioState::Paused);
    EXPECT_EQ(engine->getState(second), AudioState::Paused);
    EXPECT_EQ(engine->getVolume(second), 0.7f);
    EXPECT_EQ(Mix_Playing(-1), 2) << "both plays of the one file, the stopped one not";
    EXPECT_EQ(Mix_Paused(-1), 2);
    engine->resumeAll();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(loggedTotal(), 0u);
}

TEST_F(WorkerDecodeTest, ADamagedFileStopsItsSoundWithALogLine) {
    const std::string damaged = path("damaged-big.mp3");
    std::ofstream(damaged) << std::string(4096, 'x');
    const int id = engine->play(damaged, false, 1.0f);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(pumpUntil([&] { return engine->getState(id) == AudioState::Stopped; }));
    ASSERT_EQ(observer.events.size(), 2u);
    EXPECT_EQ(observer.events.back().kind, RecordingObserver::Event::Stop);
    EXPECT_EQ(logged(core::LogCode::AudioPlayFailed), 1u);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(WorkerDecodeTest, EndingWhileDecodingWaitsForTheWorkerAndDropsItsResult) {
    const int id = engine->play(mediumTone(), true, 1.0f);
    engine->end();
    EXPECT_EQ(engine->getState(id), AudioState::Stopped);
    core::MainThreadQueue::shared().runPending();  // the worker's late result
    EXPECT_TRUE(engine->reopen());
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(loggedTotal(), 0u);
}

}  // namespace
}  // namespace engine::audio::testing

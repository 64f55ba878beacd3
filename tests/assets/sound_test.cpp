// Every shared sound and music track decodes with SDL_mixer and lasts what its row's checks
// ask for: at most or at least some seconds, about some seconds (half to twice), long enough to
// loop, as long as the logo's animation; anything else must just not be empty.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"
#include "tests/assets/AssetTable.h"

namespace tests::assets {
namespace {

// MP3 frames round every length up a little; limits allow for it.
constexpr double kFrameSlack = 0.06;

struct Limits {
    double min = 0.01;  // not empty: clicks may be a few hundredths of a second
    double max = std::numeric_limits<double>::infinity();
};

double logoAnimationSeconds() {
    auto json = readFile(assetPath("LogoSpine.json"));
    auto data = json ? engine::skeleton::SkeletonData::parse(*json, "LogoSpine.json") : nullptr;
    const auto* animation = data ? data->findAnimation("animation") : nullptr;
    return animation ? animation->duration : -1;
}

Limits limitsFor(const AssetRow& row) {
    Limits l;
    if (auto s = row.value("at-most")) l.max = std::stod(*s) + kFrameSlack;
    if (auto s = row.value("at-least")) l.min = std::stod(*s) * 0.95;
    if (auto s = row.value("about")) l.min = std::stod(*s) / 2, l.max = std::stod(*s) * 2;
    if (row.has("looped")) l.min = std::max(l.min, 5.0);
    if (row.has("as-long-as-logo")) {
        double logo = logoAnimationSeconds();
        if (logo > 0) l.min = std::max(l.min, logo - 1.0), l.max = std::min(l.max, logo + 1.0);
    }
    return l;
}

class Sounds : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        Mix_QuerySpec(&frequency_, &format_, &channels_);
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    double seconds(const Mix_Chunk& chunk) const {
        const double bytesPerFrame = channels_ * (SDL_AUDIO_BITSIZE(format_) / 8);
        return chunk.alen / bytesPerFrame / frequency_;
    }

    int frequency_ = 0, channels_ = 0;
    Uint16 format_ = 0;
};

TEST_F(Sounds, EverySharedSoundIsBuiltDecodesAndLastsWhatItsRoleNeeds) {
    checkEveryBuiltRow(builtOrNeededRows({"sound", "music"}), [&](const AssetRow& row) {
        Mix_Chunk* chunk = Mix_LoadWAV(assetPath(row.name).c_str());
        ASSERT_TRUE(chunk) << "does not decode: " << Mix_GetError();
        const double length = seconds(*chunk);
        Mix_FreeChunk(chunk);
        const Limits limits = limitsFor(row);
        EXPECT_GE(length, limits.min) << "too short";
        EXPECT_LE(length, limits.max) << "too long";
    });
}

AssetRow soundRow(const std::string& checks) {
    return *parseRow("s.mp3\tsound\tall\tneeded\t-\t" + checks);
}

TEST(SoundLimits, ReadFromTheRowsChecks) {
    EXPECT_NEAR(limitsFor(soundRow("at-most 0.3")).max, 0.36, 1e-9);
    EXPECT_NEAR(limitsFor(soundRow("at-least 12.5")).min, 11.875, 1e-9);
    EXPECT_NEAR(limitsFor(soundRow("about 1")).max, 2.0, 1e-9);
    EXPECT_NEAR(limitsFor(soundRow("about 1")).min, 0.5, 1e-9);
    EXPECT_EQ(limitsFor(soundRow("looped")).min, 5.0);
    EXPECT_EQ(limitsFor(soundRow("at-least 12.5; looped")).min, 11.875);
    EXPECT_TRUE(std::isinf(limitsFor(soundRow("-")).max));
    EXPECT_EQ(limitsFor(soundRow("-")).min, 0.01);
}

}  // namespace
}  // namespace tests::assets

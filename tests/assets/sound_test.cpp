// Every shared sound and music track decodes with SDL_mixer and lasts what its row asks for:
// the limits are read from the row's wording ("<= 0.3 s", "about 1 s", "at least ~12.5 s",
// "very short", "short", "LOOPED", "as long as" the logo's animation); anything else must just
// not be empty.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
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

Limits limitsFor(const std::string& req) {
    Limits l;
    std::smatch m;
    if (std::regex_search(req, m, std::regex(R"(<= ?([0-9.]+) ?s\b)")))
        l.max = std::stod(m[1]) + kFrameSlack;
    else if (std::regex_search(req, m, std::regex(R"(at least ~?([0-9.]+) ?s\b)")))
        l.min = std::stod(m[1]) * 0.95;
    else if (std::regex_search(req, m, std::regex(R"(about ([0-9.]+) ?s\b)")))
        l.min = std::stod(m[1]) / 2, l.max = std::stod(m[1]) * 2;
    else if (req.find("very short") != std::string::npos)
        l.max = 0.3 + kFrameSlack;
    else if (std::regex_search(req, std::regex(R"(\bshort\b)")))
        l.max = 2.0;
    if (req.find("LOOPED") != std::string::npos) l.min = std::max(l.min, 5.0);
    if (req.find("as long as \"animation\"") != std::string::npos) {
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
        const Limits limits = limitsFor(row.requirements);
        EXPECT_GE(length, limits.min) << "too short for: " << row.requirements;
        EXPECT_LE(length, limits.max) << "too long for: " << row.requirements;
    });
}

TEST(SoundLimits, ReadFromTheRolesWording) {
    EXPECT_NEAR(limitsFor("short (inferred <= 0.3 s)").max, 0.36, 1e-9);
    EXPECT_NEAR(limitsFor("stopped later -> at least ~12.5 s long").min, 11.875, 1e-9);
    EXPECT_NEAR(limitsFor("inferred length about 1 s, whoosh").max, 2.0, 1e-9);
    EXPECT_NEAR(limitsFor("effect; very short").max, 0.36, 1e-9);
    EXPECT_EQ(limitsFor("background music, LOOPED").min, 5.0);
    EXPECT_TRUE(std::isinf(limitsFor("effect, not looped").max));
}

}  // namespace
}  // namespace tests::assets

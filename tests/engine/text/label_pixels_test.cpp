// Labels on real pixels: alignment inside the box moves the ink, the system font draws
// Chinese, the drop shadow lands at (-2, -2) under the text, colour reaches the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/text/Label.h"
#include "engine/text/SystemFont.h"
#include "tests/engine/text/TextFixture.h"

using engine::core::Color4B;
using engine::text::Label;
using engine::text::TextHAlignment;
using engine::text::TextVAlignment;

namespace tests {
namespace {

class LabelPixelsTest : public TextFixture {
  protected:
    // A label whose box is (10, 20)-(310, 220) on the window.
    Label* boxed(const char* text, TextHAlignment h, TextVAlignment v) {
        Label* label = Label::createWithTTF(text, "Sans.ttf", 24, {300, 200}, h, v);
        EXPECT_NE(label, nullptr);
        if (!label) return nullptr;
        label->setAnchorPoint({0, 0});
        label->setPosition(10, 20);
        harness_.runningScene()->addChild(label);
        return label;
    }
};

struct Placement {
    const char* name;
    TextHAlignment h;
    TextVAlignment v;
    // Where the ink must be, in window points, within a few pixels of side bearing.
    float left, right, top, bottom;  // negative: not checked
};

// The box spans x 10..310 and y 20..220; "Hi" at 24 px is about 25 wide and 18 high.
const Placement kPlacements[] = {
    {"LeftTop", TextHAlignment::Left, TextVAlignment::Top, 10, -1, 220, -1},
    {"RightBottom", TextHAlignment::Right, TextVAlignment::Bottom, -1, 310, -1, 20},
    {"CentreCentre", TextHAlignment::Center, TextVAlignment::Center, -1, -1, -1, -1},
};

class LabelAlignmentTest : public LabelPixelsTest,
                           public ::testing::WithParamInterface<Placement> {};

TEST_P(LabelAlignmentTest, InkSitsWhereTheAlignmentSays) {
    const Placement& p = GetParam();
    ASSERT_TRUE(boxed("Hi", p.h, p.v));
    InkBox ink = findInk(drawAndShoot(), brightInk);
    ASSERT_FALSE(ink.empty());
    // Glyph boxes carry side bearings and the line box carries ascent and descent room.
    constexpr float kBearing = 4, kLineRoom = 9;
    if (p.left >= 0) {
        EXPECT_NEAR(ink.minX, p.left, kBearing);
    }
    if (p.right >= 0) {
        EXPECT_NEAR(ink.maxX + 1, p.right, kBearing);
    }
    if (p.top >= 0) {
        EXPECT_NEAR(ink.maxY + 1, p.top, kLineRoom);
    }
    if (p.bottom >= 0) {
        EXPECT_NEAR(ink.minY, p.bottom, kLineRoom);
    }
    if (p.h == TextHAlignment::Center) {
        EXPECT_NEAR(ink.midX(), 160, 2);
    }
    if (p.v == TextVAlignment::Center) {
        EXPECT_NEAR(ink.midY(), 120, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, LabelAlignmentTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelPixelsTest, EachLineIsAlignedOnItsOwn) {
    // Two lines of different lengths: right-aligned, both end at the box's right edge, so the
    // short one starts further right than the long one.
    Label* label = boxed("Hi\nHello there", TextHAlignment::Right, TextVAlignment::Top);
    ASSERT_TRUE(label);
    engine::render::Image shot = drawAndShoot();
    InkBox all = findInk(shot, brightInk);
    ASSERT_FALSE(all.empty());
    EXPECT_NEAR(all.maxX + 1, 310, 4);
    EXPECT_LT(all.minX, 310 - 100);
}

TEST_F(LabelPixelsTest, TextColourAndChangesReachTheScreen) {
    Label* label = boxed("Hello", TextHAlignment::Left, TextVAlignment::Top);
    ASSERT_TRUE(label);
    label->setTextColor({255, 0, 0, 255});
    auto red = [](const std::uint8_t* p) { return p[0] > 200 && p[1] < 40 && p[2] < 40; };
    EXPECT_GT(findInk(drawAndShoot(), red).pixels, 50);

    label->setString("");
    EXPECT_TRUE(findInk(drawAndShoot(), brightInk).empty());
}

TEST_F(LabelPixelsTest, SystemFontDrawsChinese) {
    Label* label = Label::createWithSystemFont("你好世界", "dummy", 40);
    ASSERT_NE(label, nullptr);
    if (std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")) {
        EXPECT_EQ(label->getFontPath(), "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    }
    // Four square ideographs side by side.
    EXPECT_NEAR(label->getContentSize().width, 4 * 40, 8);
    label->setPosition(160, 120);
    harness_.runningScene()->addChild(label);
    InkBox ink = findInk(drawAndShoot(), brightInk);
    EXPECT_GT(ink.pixels, 400);
    EXPECT_NEAR(ink.midX(), 160, 6);
}

TEST_F(LabelPixelsTest, ShadowFallsTwoPointsLeftAndDown) {
    background_->setColor({255, 255, 255});
    Label* label = boxed("Hello", TextHAlignment::Left, TextVAlignment::Top);
    ASSERT_TRUE(label);
    label->setTextColor({255, 0, 0, 255});
    auto grey = [](const std::uint8_t* p) {
        return p[0] < 230 && std::abs(p[0] - p[1]) < 6 && std::abs(p[1] - p[2]) < 6;
    };
    auto red = [](const std::uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
    EXPECT_TRUE(findInk(drawAndShoot(), grey).empty());

    label->enableShadow();  // (0, 0, 0, 100) at (-2, -2)
    engine::render::Image shot = drawAndShoot();
    InkBox text = findInk(shot, red), shadow = findInk(shot, grey);
    ASSERT_FALSE(shadow.empty());
    EXPECT_EQ(shadow.minX, text.minX - 2);
    EXPECT_EQ(shadow.minY, text.minY - 2);
    // Alpha 100 of black over white where the shadow is fully covered: 255 * 155 / 255.
    int darkest = 255;
    for (std::size_t i = 0; i < shot.getDataLength(); i += 4)
        if (grey(shot.getData() + i)) darkest = std::min<int>(darkest, shot.getData()[i]);
    EXPECT_NEAR(darkest, 155, 2);
    EXPECT_EQ(label->getContentSize().width, 300.f);
}

}  // namespace
}  // namespace tests

// The texture format a picture from a file takes: RGB565 only for big opaque pictures of flat
// colours, drawn within kRgb565Tolerance of the full-colour picture, also after a lost
// context; gradients, see-through and small pictures stay full colour and exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/render/GpuResourceRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureFormat.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

using engine::render::Image;
using engine::render::TextureFormat;
using engine::scene::Sprite;

namespace tests {
namespace {

constexpr int kSide = 256;

// A kSide square picture: colour(x, y) for every pixel, y counted from the top.
Image paint(const std::function<Color4B(int, int)>& colour, int side = kSide) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const Color4B c = colour(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    Image image;
    image.initWithRawData(std::move(rgba), side, side);
    return image;
}

// Cartoon colours that 565 cannot hold exactly, in blocks with a one-pixel anti-aliased edge.
Color4B flat(int x, int y) {
    if (x == 100) return {106, 120, 136, 255};
    return x < 100 ? Color4B{200, 100, 50, 255}
                   : (y < 60 ? Color4B{13, 140, 222, 255} : Color4B{250, 235, 77, 255});
}

Color4B gradient(int x, int y) {
    return {static_cast<std::uint8_t>(x / 2), static_cast<std::uint8_t>(y / 2), 90, 255};
}

TEST(TextureFormatTest, OnlyOpaqueFlatPicturesTakeRgb565) {
    struct Case {
        const char* name;
        std::function<Color4B(int, int)> colour;
        int side;
        TextureFormat expected;
    };
    const Case cases[] = {
        {"flat colours with an anti-aliased edge", flat, kSide, TextureFormat::Rgb565},
        {"a slow gradient", gradient, kSide, TextureFormat::Rgba8888},
        {"flat but one pixel see-through",
         [](int x, int y) {
             return x == 7 && y == 9 ? Color4B{200, 100, 50, 254} : flat(x, y);
         },
         kSide, TextureFormat::Rgba8888},
        {"flat but small", flat, 128, TextureFormat::Rgba8888},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = paint(c.colour, c.side);
        EXPECT_EQ(engine::render::formatForPicture(image.getData(), c.side, c.side), c.expected);
    }
}

class TextureFormatDrawTest : public RenderFixture {
  protected:
    // The picture drawn 1:1 from the window's bottom-left corner; its largest channel
    // difference from the file's pixels there.
    int drawnDifference(Sprite* sprite, const Image& picture) {
        step();
        const Image shown = window();
        int most = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int channel = 0; channel < 4; ++channel) {
                    const int a = shown.getData()[(y * kWidth + x) * 4 + channel];
                    const int b =
                        picture.getData()[((kSide - kHeight + y) * kSide + x) * 4 + channel];
                    most = std::max(most, std::abs(a - b));
                }
        EXPECT_EQ(sprite->getTexture()->getPixelsWide(), kSide);
        return most;
    }

    Sprite* show(const std::string& file) {
        Sprite* sprite = Sprite::create(file);
        EXPECT_NE(sprite, nullptr);
        if (!sprite) return nullptr;
        sprite->setAnchorPoint({0, 0});
        scene_->addChild(sprite);
        return sprite;
    }
};

TEST_F(TextureFormatDrawTest, AFlatPictureDrawsWithinTheToleranceInHalfTheMemory) {
    const Image picture = paint(flat);
    writePng("flat.png", picture);
    const std::size_t before = engine::render::Texture2D::getLiveBytes();
    Sprite* sprite = show("flat.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture()->getFormat(), TextureFormat::Rgb565);
    EXPECT_EQ(engine::render::Texture2D::getLiveBytes() - before, std::size_t{kSide * kSide * 2});
    EXPECT_LE(drawnDifference(sprite, picture), engine::render::kRgb565Tolerance);
    EXPECT_GT(drawnDifference(sprite, picture), 0) << "565 cannot hold these colours exactly";

    // Android's lost context: the picture is read again and takes the same format.
    auto& registry = engine::render::GpuResourceRegistry::shared();
    registry.forgetAll();
    registry.recreateAll();
    EXPECT_LE(drawnDifference(sprite, picture), engine::render::kRgb565Tolerance);
}

TEST_F(TextureFormatDrawTest, AGradientKeepsFullColourAndDrawsExactly) {
    const Image picture = paint(gradient);
    writePng("gradient.png", picture);
    Sprite* sprite = show("gradient.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture()->getFormat(), TextureFormat::Rgba8888);
    EXPECT_EQ(drawnDifference(sprite, picture), 0);
}

}  // namespace
}  // namespace tests

// The alpha kept from a picture's pixels: which texels have something in them, and which
// point of a sprite falls on which texel through its texture rectangle, trim and flips.
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/AlphaMask.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::core::Rect;
using engine::core::Vec2;
using engine::render::AlphaMask;
using tests::Color4B;
using tests::kRed;
using tests::Picture;
using tests::RenderFixture;

constexpr Color4B kClear{0, 0, 0, 0};
constexpr Color4B kFaint{255, 255, 255, 1};

TEST(AlphaMaskTest, EveryTexelAboveZeroAlphaCountsAndNothingOutside) {
    // 70 x 3, so rows cross the 64-bit words; points are bottom-left, texels top-left.
    Picture picture(70, 3, kClear);
    picture.at(0, 2) = kRed;     // texel (0, 0)
    picture.at(63, 1) = kFaint;  // texel (63, 1)
    picture.at(64, 1) = kRed;    // texel (64, 1)
    picture.at(69, 0) = kRed;    // texel (69, 2), the last
    const engine::render::Image image = picture.toImage();
    const AlphaMask mask(image.getData(), image.getWidth(), image.getHeight());
    EXPECT_EQ(mask.getByteCount(), 32u) << "210 texels in four words";
    struct Case {
        int x, y;
        bool opaque;
    };
    for (const Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{63, 1, true}, Case{64, 1, true},
                         Case{65, 1, false}, Case{69, 2, true}, Case{0, 2, false},
                         Case{-1, 0, false}, Case{70, 2, false}, Case{0, 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(mask.isOpaqueAt(c.x, c.y), c.opaque);
    }
    const AlphaMask none(nullptr, 4, 4);
    EXPECT_EQ(none.getWidth(), 0);
    EXPECT_FALSE(none.isOpaqueAt(0, 0));
}

class SpriteAlphaTest : public RenderFixture {};

TEST_F(SpriteAlphaTest, APointOfTheSpriteFindsItsTexelThroughRectangleAndFlips) {
    // 8 x 4: only the top-left texel of the right half (4, 0) and the bottom-right one (7, 3)
    // have colour.
    Picture picture(8, 4, kClear);
    picture.at(4, 3) = kRed;
    picture.at(7, 0) = kRed;
    engine::core::RefPtr<engine::render::Texture2D> texture =
        engine::render::Texture2D::createWithImage(picture.toImage());
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->getAlphaMask(), nullptr);
    // The right half, 4 x 4 in the sprite's own space, origin bottom-left.
    engine::core::RefPtr<engine::scene::Sprite> sprite =
        engine::scene::Sprite::createWithTexture(texture.get(), Rect(4, 0, 4, 4));
    struct Case {
        const char* name;
        bool flipX, flipY;
        Vec2 at;
        bool opaque;
    };
    const Case cases[] = {
        {"top left", false, false, {0.5f, 3.5f}, true},
        {"bottom right", false, false, {3.5f, 0.5f}, true},
        {"far top edge", false, false, {0.f, 4.f}, true},
        {"far right edge", false, false, {4.f, 0.f}, true},
        {"empty", false, false, {2.f, 2.f}, false},
        {"outside", false, false, {-0.5f, 3.5f}, false},
        {"mirrored across", true, false, {3.5f, 3.5f}, true},
        {"mirrored down", false, true, {0.5f, 0.5f}, true},
        {"mirrored both", true, true, {3.5f, 0.5f}, true},
        {"mirrored away", true, false, {0.5f, 3.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        EXPECT_EQ(sprite->isOpaqueAt(c.at), std::optional<bool>(c.opaque));
    }
    // A render target's texture keeps no mask: unknown.
    engine::core::RefPtr<engine::render::Texture2D> target =
        engine::render::Texture2D::createEmpty(4, 4);
    EXPECT_EQ(engine::scene::Sprite::createWithTexture(target.get())->isOpaqueAt({1, 1}),
              std::nullopt);
}

}  // namespace

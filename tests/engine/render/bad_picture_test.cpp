// Pictures that are no PNG or JPEG, declare more pixels than the game takes, or are damaged or
// cut short: each is refused at once through the texture cache with its log code, and
// nothing is allocated for what the header merely claims.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::core::LogCode;
using engine::render::Image;
using tests::Picture;

// Works out the PNG checksum over the bytes from `from` up to, but not including, `from + count`.
// The register starts as all ones and is inverted at the end, as the PNG format requires; leaving
// out either step gives a checksum a decoder rejects.
std::uint32_t crc32(const std::string& bytes, std::size_t from, std::size_t count) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = from; i < from + count; ++i) {
        crc ^= static_cast<std::uint8_t>(bytes[i]);
        // The low bit decides each step: `0u - 1u` is all ones and lets the polynomial through,
        // while `0u - 0u` is zero and leaves a plain shift.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites `size` bytes in place, highest byte first, as both picture formats store numbers:
// 4097 in two bytes becomes 0x10 0x01. The string never grows, so `at + size` must lie within it.
void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * (size - 1 - i)));
}

// A good PNG whose header then claims another size, with the header's checksum mended so that
// only the size is wrong.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::string png = Picture(2, 2, tests::kRed).toImage().encode(Image::Format::Png);
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    // The signature takes bytes 0 to 7 and the header chunk's length 8 to 11. The checksum covers
    // the chunk's type and its 13 data bytes, 4 + 13 = 17 from byte 12, and is stored right after
    // them at 29. It has to be computed after both sizes are written.
    putBigEndian(png, 29, crc32(png, 12, 17), 4);
    return png;
}

// A good JPEG whose frame header then claims another size.
std::string jpegClaiming(std::uint16_t width, std::uint16_t height) {
    std::string jpeg = Picture(8, 8, tests::kBlue).toImage().encode(Image::Format::Jpeg);
    // The search starts past the two-byte start marker. From the frame marker on come two marker
    // bytes, two of length and one of precision, so the height sits at +5 and the width at +7, the
    // reverse of the PNG order.
    const std::size_t frame = jpeg.find("\xff\xc0", 2);
    putBigEndian(jpeg, frame + 5, height, 2);
    putBigEndian(jpeg, frame + 7, width, 2);
    return jpeg;
}

// Varied pixels keep the encoded file from shrinking to almost nothing, so cutting it in half
// loses picture data. The casts wrap at 256: red at (63, 63) is 3024, stored as 208.
std::string noisy(Image::Format format) {
    Picture picture(64, 64, tests::kBlack);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.at(x, y) = {static_cast<std::uint8_t>(x * 37 + y * 11),
                                static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(y * 5),
                                255};
    return picture.toImage().encode(format);
}

std::string fixture(const std::string& name) {
    return tests::TempFolder::read(std::string(QUINTARO_TEST_DATA_DIR) + "/bad-pictures/" + name);
}

// `name` is the file name the bytes are written under, and its extension may disagree with them:
// the XCF and SVG cases pose as PNG files.
struct BadPicture {
    const char* name;
    std::string bytes;
    LogCode code;
};

class BadPictureTest : public tests::RenderFixture {};

TEST_F(BadPictureTest, EachIsRefusedAtOnceWithItsCode) {
    const std::string png = noisy(Image::Format::Png), jpeg = noisy(Image::Format::Jpeg);
    // 4097 is one past the longest side that loads, and the other side stays tiny, so a limit on
    // area alone would not catch it. The 33-byte cut keeps the PNG signature (8) and the complete
    // header chunk (25) but no pixel data.
    const BadPicture cases[] = {
        {"png-chunk-past-end.png", fixture("png-chunk-past-end.png"), LogCode::AssetDecodeFailed},
        {"xcf-huge-alloc.png", fixture("xcf-huge-alloc.bin"), LogCode::AssetDecodeFailed},
        {"svg-minimal.png", fixture("svg-minimal.svg"), LogCode::AssetDecodeFailed},
        {"jpeg-huge-declared-size.jpg", fixture("jpeg-huge-declared-size.jpg"),
         LogCode::PictureTooLarge},
        {"png-12000.png", pngClaiming(12000, 12000), LogCode::PictureTooLarge},
        {"png-wide.png", pngClaiming(4097, 2), LogCode::PictureTooLarge},
        {"png-tall.png", pngClaiming(2, 4097), LogCode::PictureTooLarge},
        {"jpeg-wide.jpg", jpegClaiming(4097, 8), LogCode::PictureTooLarge},
        {"png-cut.png", png.substr(0, png.size() / 2), LogCode::AssetDecodeFailed},
        {"jpeg-cut.jpg", jpeg.substr(0, jpeg.size() / 2), LogCode::AssetDecodeFailed},
        {"png-header-only.png", png.substr(0, 33), LogCode::AssetDecodeFailed},
        {"jpeg-signature-only.jpg", jpeg.substr(0, 3), LogCode::AssetDecodeFailed},
        {"empty.png", "", LogCode::AssetDecodeFailed},
    };
    for (const BadPicture& c : cases) {
        SCOPED_TRACE(c.name);
        // An unreadable fixture could yield no bytes and would then be refused like the empty
        // case, passing for the wrong reason.
        ASSERT_FALSE(c.bytes.empty() && std::string(c.name) != "empty.png") << "fixture missing";
        folder_.write(c.name, c.bytes);
        // The log gathers lines over all cases, so each one compares with the count just before it
        // and demands exactly one more.
        const std::size_t logged = log_.count(c.code);
        EXPECT_EQ(engine::scene::Sprite::create(c.name), nullptr);
        EXPECT_EQ(log_.count(c.code), logged + 1);
        EXPECT_EQ(engine::render::TextureCache::getInstance().getTextureForKey(c.name), nullptr);

        // The same bytes go straight to the decoder, without file or cache, to show that a refused
        // image holds no size or pixels.
        Image image;
        EXPECT_FALSE(image.initWithData(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                        c.bytes.size()));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(image.getDataLength(), 0u);
    }
}

// The other side of the limit: 4096 is accepted in either direction, where 4097 is refused above.
TEST_F(BadPictureTest, PicturesUpToTheBoundAndTheirOwnFormatsStillLoad) {
    const struct {
        const char* name;
        int width, height;
        Image::Format format;
    } cases[] = {
        {"edge-wide.png", 4096, 2, Image::Format::Png},
        {"edge-tall.jpg", 8, 4096, Image::Format::Jpeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.write(c.name, Picture(c.width, c.height, tests::kGreen).toImage().encode(c.format));
        engine::scene::Sprite* sprite = engine::scene::Sprite::create(c.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize().width, c.width);
        EXPECT_EQ(sprite->getContentSize().height, c.height);
    }
    EXPECT_EQ(log_.count(LogCode::PictureTooLarge), 0u);
    EXPECT_EQ(log_.count(LogCode::AssetDecodeFailed), 0u);
}

}  // namespace

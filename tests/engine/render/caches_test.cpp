// Texture and sprite-frame caches, images and GPU rebuilding: sheets read from a plist and
// atlas written here, frames that outlive their cache, texture keys of every kind with
// reloads, asynchronous loads called back on the main thread, missing and damaged pictures,
// codecs on a worker thread, and everything drawn again after the GPU objects are rebuilt.
#include <gtest/gtest.h>

#include <thread>

#include "engine/actions/Animation.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/GpuResourceRegistry.h"
#include "engine/render/PremultipliedAlpha.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

using engine::core::Color4B;
using engine::core::LogCode;
using engine::render::Image;
using engine::render::SpriteFrame;
using engine::render::SpriteFrameCache;
using engine::render::Texture2D;
using engine::render::TextureCache;
using engine::scene::Sprite;

namespace tests {
namespace {

// Two frames side by side in a 12x4 picture: anim1_1 covers x 0 to 4 and anim1_2 covers x 4 to 12.
// Both take the full height, so a mix-up shows as a wrong colour or width. The picture is named
// relative to the sheet's own folder.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>anim1_1</key><dict>
      <key>frame</key><string>{{0,0},{4,4}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{4,4}</string>
    </dict>
    <key>anim1_2</key><dict>
      <key>frame</key><string>{{4,0},{8,4}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{8,4}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
    <key>size</key><string>{12,4}</string>
  </dict>
</dict></plist>
)";

// The fixture destroys both caches after each test, so tests here may count textures and log lines
// from zero.
class CachesTest : public RenderFixture {
  protected:
    void writeSheet() {
        // Colours match the frames in the plist: red for the 4 points of anim1_1, green for the 8
        // of anim1_2. Tests create the sheets folder before calling this.
        writePng("sheets/sheet.png", Picture(12, 4, kRed).fill(4, 0, 12, 4, kGreen).toImage());
        folder_.write("sheets/sheet.plist", kSheet);
    }
    // Draws the sprite at the origin and returns the colour of its first pixel.
    Color4B drawn(Sprite* sprite) {
        // With its anchor in the corner, a sprite still at its default position covers the
        // window's bottom-left pixel, the one read below.
        sprite->setAnchorPoint({0, 0});
        scene_->addChild(sprite);
        step();
        Color4B c = Picture(window()).at(0, 0);
        // The scene gives up its hold here, so a caller that needs the sprite afterwards keeps it
        // in a RefPtr. The window's picture stays until the next frame and can still be read.
        sprite->removeFromParent();
        return c;
    }
};

TEST_F(CachesTest, SheetFramesComeFromThePlistAndOutliveTheirRemoval) {
    std::filesystem::create_directories(folder_.file("sheets"));
    writeSheet();
    auto& frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/sheet.plist"));
    SpriteFrame* wide = frames.getSpriteFrameByName("anim1_2");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->getRect(), engine::core::Rect(4, 0, 8, 4));
    EXPECT_EQ(wide->getOriginalSize(), engine::core::Size(8, 4));

    // The RefPtrs keep the sprite and the frame alive once the caches let go; a bare pointer would
    // depend on the cache's own hold.
    engine::core::RefPtr<Sprite> sprite(Sprite::createWithSpriteFrameName("anim1_2"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), engine::core::Size(8, 4));
    engine::core::RefPtr<SpriteFrame> first(frames.getSpriteFrameByName("anim1_1"));

    // Frames go first, then textures, so from here on only the sprite and the held frame can keep
    // the sheet's picture alive.
    frames.removeSpriteFramesFromFile("sheets/sheet.plist");
    TextureCache::getInstance().removeAllTextures();
    EXPECT_FALSE(frames.getSpriteFrameByName("anim1_1"));
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("anim1_2"));

    // The sprite and a held frame keep their pictures.
    expectPicture(Picture(kWidth, kHeight, {0, 0, 0, 255}).fill(0, 0, 8, 4, kGreen),
                  (drawn(sprite.get()), window()));
    // The sprite takes its size from the new frame, shrinking from 8x4 to 4x4, and must draw red
    // from a picture no cache knows any more.
    sprite->setSpriteFrame(first.get());
    EXPECT_EQ(sprite->getContentSize(), engine::core::Size(4, 4));
    EXPECT_EQ(drawn(sprite.get()), kRed);
    EXPECT_EQ(log_.problems(), 0u);
}

// A frame animation adds its sheet on every tap: the plist is read from its file only once.
TEST_F(CachesTest, ASheetAddedAgainIsNotReadAgain) {
    std::filesystem::create_directories(folder_.file("sheets"));
    writeSheet();
    auto& frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/sheet.plist"));
    frames.removeSpriteFramesFromFile("sheets/sheet.plist");
    frames.removeSpriteFrames();
    // Were the file read again, the frames would be gone.
    folder_.write("sheets/sheet.plist", "not a sheet");
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/sheet.plist"));
    ASSERT_TRUE(frames.getSpriteFrameByName("anim1_2"));
    EXPECT_EQ(frames.getSpriteFrameByName("anim1_2")->getRect(), engine::core::Rect(4, 0, 8, 4));
    EXPECT_EQ(log_.problems(), 0u);
}

// Two characters' sheets use the same frame names: an animation of one sheet shows that sheet's
// pictures whichever was added last, and adding a sheet again makes no new frames.
TEST_F(CachesTest, SheetFramesOfTheSameNameStayWithTheirSheet) {
    std::filesystem::create_directories(folder_.file("sheets"));
    writeSheet();
    writePng("sheets/other.png", Picture(12, 4, kGreen).toImage());
    std::string other = kSheet;
    other.replace(other.find("sheet.png"), 9, "other.png");
    folder_.write("sheets/other.plist", other);
    auto& frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/sheet.plist"));
    SpriteFrame* own = frames.getSpriteFrameByName("anim1_1");
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/other.plist"));
    EXPECT_NE(frames.getSpriteFrameByName("anim1_1"), own);

    engine::core::RefPtr<engine::actions::Animation> animation(
        engine::actions::Animation::createWithSheetFrames("sheets/sheet.plist",
                                                          {"anim1_1", "anim1_2"}, 0.1f));
    ASSERT_EQ(animation->getFrames().size(), 2u);
    EXPECT_EQ(animation->getFrames()[0].get(), own);
    engine::core::RefPtr<Sprite> sprite(Sprite::createWithSpriteFrame(own));
    EXPECT_EQ(drawn(sprite.get()), kRed);

    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/sheet.plist"));
    EXPECT_EQ(frames.getSpriteFrameByName("anim1_1"), own);
    EXPECT_EQ(frames.getSpriteFrameCount(), 2u);
    // A name the sheet lacks is logged and left out.
    engine::core::RefPtr<engine::actions::Animation> partial(
        engine::actions::Animation::createWithSheetFrames("sheets/sheet.plist",
                                                          {"anim1_2", "anim9_9"}, 0.1f));
    EXPECT_EQ(partial->getFrames().size(), 1u);
    EXPECT_EQ(log_.count(LogCode::AssetMissing), 1u);
}

TEST_F(CachesTest, DamagedOrMissingSheetsFailWithALogLine) {
    // The XML stops before its closing tags, so the file is found but cannot be parsed. The absent
    // sheet fails earlier, and the two are told apart by their log codes.
    folder_.write("broken.plist", "<plist><dict><key>frames</key>");
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("broken.plist"));
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("absent.plist"));
    EXPECT_EQ(log_.count(LogCode::XmlParseFailed), 1u);
    EXPECT_EQ(log_.count(LogCode::AssetMissing), 1u);
}

// A sheet names its picture; joined to the sheet's folder, a name with a folder part could
// make a hostile sheet read any picture on the device. Each name below points at a real
// picture, so only the refusal keeps it out.
TEST_F(CachesTest, SheetsWhosePictureNameLeavesTheirFolderAreRefused) {
    std::filesystem::create_directories(folder_.file("sheets/inner"));
    writeSheet();
    writePng("outside.png", Picture::solid(12, 4, kRed));
    writePng("sheets/inner/deeper.png", Picture::solid(12, 4, kRed));
    // The forms tried are a step up, a subfolder with either kind of slash, a full path, the bare
    // parent folder and a drive prefix.
    const std::string names[] = {"../outside.png",
                                 "inner/deeper.png",
                                 "inner\\deeper.png",
                                 folder_.file("outside.png"),
                                 "..",
                                 "C:outside.png"};
    std::string plist(kSheet);
    const std::string plain = "<string>sheet.png</string>";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string hostile = plist;
        // Only the picture's name is swapped, and the frames stay valid, so a refusal can come
        // from nothing but the name.
        hostile.replace(hostile.find(plain), plain.size(), "<string>" + name + "</string>");
        folder_.write("sheets/hostile.plist", hostile);
        // Both counts are taken before the load: one more damage line must appear, and no texture
        // may remain from the refused sheet.
        const std::size_t textures = TextureCache::getInstance().getTextureCount();
        const std::size_t damaged = log_.count(LogCode::AssetDamaged);

        EXPECT_FALSE(
            SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheets/hostile.plist"));
        EXPECT_EQ(log_.count(LogCode::AssetDamaged), damaged + 1);
        EXPECT_EQ(TextureCache::getInstance().getTextureCount(), textures);
        // A refused sheet must not leave half its work behind, so its frames may not be registered
        // either.
        EXPECT_FALSE(SpriteFrameCache::getInstance().getSpriteFrameByName("anim1_1"));
    }
    // The packer's own form still loads.
    EXPECT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheets/sheet.plist"));
}

// The ways a texture gets its key: a name resolved through the search path, the file's full path,
// or a free name for a picture made in memory.
enum class KeyKind { PlainName, AbsolutePath, CustomKey };

// Runs the test below once for each kind of key, with the sheet fixture's helpers at hand.
class TextureKeyTest : public CachesTest, public ::testing::WithParamInterface<KeyKind> {};

TEST_P(TextureKeyTest, RemovalByKeyForgetsTheTextureAndAddingReadsTheFileAgain) {
    auto& cache = TextureCache::getInstance();
    std::string path = writePng("pic.png", Picture::solid(2, 2, kRed));
    std::string key;
    Texture2D* texture = nullptr;
    switch (GetParam()) {
        case KeyKind::PlainName:
            key = "pic.png";
            texture = cache.addImage(key);
            break;
        case KeyKind::AbsolutePath:
            key = path;
            texture = cache.addImage(key);
            break;
        case KeyKind::CustomKey:
            // No file has this name, so the cache can find the texture only by the exact key it
            // was given.
            key = "texmask_3";
            texture = cache.addImage(Picture::solid(2, 2, kRed), key);
            break;
    }
    ASSERT_TRUE(texture);
    EXPECT_EQ(cache.getTextureForKey(key), texture);
    // A custom key has no file behind it, so only the two file kinds can be asked for by both name
    // and path.
    if (GetParam() != KeyKind::CustomKey) {
        // One texture whichever way the file is named.
        EXPECT_EQ(cache.addImage("pic.png"), texture);
        EXPECT_EQ(cache.getTextureForKey(path), texture);
    }
    cache.removeTextureForKey(key);
    EXPECT_FALSE(cache.getTextureForKey(key));
    // Zero shows that removal by either spelling drops the single entry, with no second one left
    // under the other spelling.
    EXPECT_EQ(cache.getTextureCount(), 0u);

    // The file changes from red to blue under the same name, so a stale texture would draw red
    // below.
    writePng("pic.png", Picture::solid(2, 2, kBlue));
    Texture2D* again = GetParam() == KeyKind::CustomKey
                           ? cache.addImage(Picture::solid(2, 2, kBlue), key)
                           : cache.addImage(key);
    ASSERT_TRUE(again);
    EXPECT_EQ(drawn(Sprite::createWithTexture(again)), kBlue);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextureKeyTest,
                         ::testing::Values(KeyKind::PlainName, KeyKind::AbsolutePath,
                                           KeyKind::CustomKey));

TEST_F(CachesTest, AsyncLoadCallsBackOnTheMainThreadWithTheCachedTexture) {
    writePng("later.png", Picture::solid(2, 2, kGreen));
    std::thread::id calledOn;
    Texture2D* loaded = nullptr;
    bool called = false;
    // The callback writes to this test's locals by reference, so it must run before the test
    // returns. They need no lock, because it runs on this same thread.
    TextureCache::getInstance().addImageAsync("later.png", [&](Texture2D* t) {
        called = true;
        calledOn = std::this_thread::get_id();
        loaded = t;
    });
    // The worker's answer waits in the main-thread queue; a guard, not a timing.
    for (int i = 0; !called && i < 100000; ++i) {
        // The callback runs inside this call, which makes the thread it records the main one. If
        // the answer never comes, the loop ends after 100000 turns and the check below fails
        // instead of hanging.
        engine::core::MainThreadQueue::shared().runPending();
        std::this_thread::yield();
    }
    ASSERT_TRUE(called);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("later.png"), loaded);
    EXPECT_EQ(drawn(Sprite::createWithTexture(loaded)), kGreen);
}

// When a page leaves, pictures read from files that only it showed leave the cache with it;
// pictures the new page shows, and pictures made in memory, stay.
TEST_F(CachesTest, APageChangeDropsFilePicturesNothingShowsAnyMore) {
    const std::string left = writePng("left.png", Picture::solid(2, 2, kRed));
    const std::string kept = writePng("kept.png", Picture::solid(2, 2, kGreen));
    auto& cache = TextureCache::getInstance();
    // This picture has no file to be read from again, so dropping it would lose it for good.
    ASSERT_TRUE(cache.addImage(Picture::solid(2, 2, kRed), "made_in_memory"));
    scene_->addChild(Sprite::create(left));
    Sprite* carried = Sprite::create(kept);
    scene_->addChild(carried);
    step();
    auto& director = engine::scene::Director::getInstance();
    engine::scene::Scene* next = engine::scene::Scene::create();
    carried->removeFromParentAndCleanup(false);
    // The new page shows the picture through a sprite of its own, made before the scenes are
    // swapped, so the texture is in use when the old page leaves. The `carried` sprite itself is
    // not added to it.
    next->addChild(Sprite::createWithTexture(cache.addImage(kept)));
    director.replaceScene(next);
    // The checks wait for a whole frame, which gives the director the chance to finish the change
    // of page.
    step();
    EXPECT_EQ(cache.getTextureForKey(left), nullptr);
    EXPECT_NE(cache.getTextureForKey(kept), nullptr);
    EXPECT_NE(cache.getTextureForKey("made_in_memory"), nullptr);
    // Asked for again, a dropped picture is read from its file.
    EXPECT_NE(cache.addImage(left), nullptr);
}

TEST_F(CachesTest, MissingOrUndecodablePictureGivesNoSprite) {
    // This file exists but holds plain text, so it must be logged as undecodable, not as missing.
    folder_.write("junk.png", "this is not a picture");
    EXPECT_FALSE(Sprite::create("nowhere.png"));
    EXPECT_EQ(log_.count(LogCode::AssetMissing), 1u);
    EXPECT_FALSE(Sprite::create("junk.png"));
    EXPECT_EQ(log_.count(LogCode::AssetDecodeFailed), 1u);
}

TEST_F(CachesTest, ImagesDecodeAndEncodeOnAWorkerThread) {
    Picture picture = Picture(3, 2, kRed);
    // A mostly clear pixel shows whether PNG keeps straight colours. Had it been premultiplied on
    // the way, 10 at alpha 40 would round to 2 and come back as 13, which the exact comparison
    // would catch.
    picture.fill(0, 0, 1, 1, {10, 20, 30, 40});
    Image png, jpeg, garbage;
    std::thread worker([&] {
        std::string bytes = picture.toImage().encode(Image::Format::Png);
        png.initWithData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        std::string jpg = Picture::solid(8, 8, kBlue).encode(Image::Format::Jpeg);
        jpeg.initWithData(reinterpret_cast<const std::uint8_t*>(jpg.data()), jpg.size());
        // These four bytes match neither the PNG nor the JPEG signature.
        const std::uint8_t junk[4] = {1, 2, 3, 4};
        garbage.initWithData(junk, sizeof junk);
    });
    // The worker fills the images by reference, so they may be read only after it has ended.
    worker.join();
    expectPicture(picture, png, "png");
    // JPEG is lossy, so only the size is compared, not the pixels.
    EXPECT_EQ(jpeg.getWidth(), 8);
    EXPECT_EQ(jpeg.getHeight(), 8);
    EXPECT_EQ(garbage.getWidth(), 0);
    EXPECT_EQ(garbage.getHeight(), 0);
}

// Straight -> premultiplied -> straight -> premultiplied gives the same premultiplied bytes
// for every colour and alpha, so a drawing saved and loaded again does not drift.
TEST(PremultipliedAlpha, RoundTripKeepsPremultipliedBytesForEveryValue) {
    // Straight colours may change, since low alphas hold few steps: 200 at alpha 3 becomes 2, goes
    // back to 170, and becomes 2 again. Only the premultiplied value has to stay. At alpha 0 there
    // is nothing to divide by, and that case must hold too.
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned c = 0; c < 256; ++c) {
            std::uint8_t px[4] = {static_cast<std::uint8_t>(c), 0, 255,
                                  static_cast<std::uint8_t>(a)};
            engine::render::premultiplyPixels(px, 1);
            std::uint8_t once = px[0];
            engine::render::unpremultiplyPixels(px, 1);
            engine::render::premultiplyPixels(px, 1);
            ASSERT_EQ(px[0], once) << "c " << c << " a " << a;
            ASSERT_EQ(px[3], a);
        }
}

TEST_F(CachesTest, EverythingDrawsAgainAfterTheGpuObjectsAreRebuilt) {
    writePng("file.png", Picture::solid(2, 2, kRed));
    Sprite* fromFile = Sprite::create("file.png");
    // This texture has no file behind it, so its pixels must be restored from memory after the
    // rebuild, unlike those of the sprite above.
    Sprite* fromBytes =
        Sprite::createWithTexture(Texture2D::createWithImage(Picture::solid(2, 2, kGreen)));
    engine::scene::RenderTexture* target = engine::scene::RenderTexture::create(4, 4);
    ASSERT_TRUE(fromFile && fromBytes && target);
    fromFile->setAnchorPoint({0, 0});
    fromBytes->setAnchorPoint({0, 0});
    fromBytes->setPosition(2, 0);
    scene_->addChild(fromFile);
    scene_->addChild(fromBytes);
    scene_->addChild(target);

    // Android's lost context, played here by forgetting every id and building anew.
    auto& registry = engine::render::GpuResourceRegistry::shared();
    // Forgetting comes first because the old ids mean nothing in a new context; the rebuild then
    // gives every object a fresh one.
    registry.forgetAll();
    registry.recreateAll();
    // Filling the target after the rebuild proves that it can be drawn into again, not merely
    // shown.
    target->clear(0, 0, 1, 1);
    target->setPosition(10, 10);
    step();
    // Red covers x 0 to 2 and green starts at its position, x 2. The 4x4 target is centred on (10,
    // 10), so blue runs from 8 to 12 both ways.
    expectPicture(Picture(kWidth, kHeight, {0, 0, 0, 255})
                      .fill(0, 0, 2, 2, kRed)
                      .fill(2, 0, 4, 2, kGreen)
                      .fill(8, 8, 12, 12, kBlue),
                  window());
}

}  // namespace
}  // namespace tests

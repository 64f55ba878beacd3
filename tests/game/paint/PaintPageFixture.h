// The paint page on the headless harness with the built assets: the game manager builds it
// for the paint page type and a plain stand-in for the main page; the gallery is the desktop
// bridge's pictures folder under a temporary home, behind a bridge whose photo permission the
// test decides; every sound the real mixer starts is logged; helpers find where the pens,
// tools and box buttons are and read the drawing back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "KOVAS/colouring/KOVAS_MaskedPaintNode.h"
#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "KOVAS/widgets/KOVAS_PopButtons.h"
#include "desktop/DesktopBridge.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "game/pages/GameManager.h"
#include "game/pages/PaintPageLayer.h"
#include "game/pages/ScrollableMenu.h"
#include "game/scenes/PuzzleSelector.h"
#include "tests/KOVAS/RecordingBridge.h"
#include "tests/game/ForgetGame.h"
#include "tests/game/StandInPage.h"
#include "tests/support/Harness.h"
#include "tests/support/SoundLog.h"
#include "tests/support/TempFolder.h"

namespace paint_test {

using engine::core::Vec2;

// A node's box in the window's points.
inline engine::core::Rect worldBox(engine::scene::Node* node) {
    const engine::core::Rect box = node->getBoundingBox();
    const Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
    const Vec2 high = node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Where the theme's outline picture has ink, in the window: its clear margins may lie under
// the buttons, its lines may not.
inline engine::core::Rect inkBox(game::PaintPageLayer* page, int theme) {
    engine::render::Image picture;
    const std::string path = engine::storage::FileUtils::getInstance().fullPathForFilename(
        std::to_string(theme) + "_dc.png");
    EXPECT_TRUE(picture.initWithFile(path)) << path;
    int left = picture.getWidth(), right = -1, top = picture.getHeight(), bottom = -1;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getData()[(static_cast<std::size_t>(y) * picture.getWidth() + x) * 4 + 3] >
                0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const float s = page->getPictureScale();
    const Vec2 corner = page->getPicturePosition();
    const float h = static_cast<float>(picture.getHeight());
    return {corner.x + static_cast<float>(left) * s,
            corner.y + (h - static_cast<float>(bottom) - 1.f) * s,
            static_cast<float>(right - left + 1) * s, static_cast<float>(bottom - top + 1) * s};
}

// The photo permission as the test sets it; the gallery itself is the desktop's.
class GalleryBridge : public kovas::KOVAS_Bridge {
  public:
    GalleryBridge() : desktop_(desktop::DesktopBridge::create("test")) {}
    bool isPhotoLibraryPermissionStatusDetermined(bool) override { return determined; }
    bool hasPhotoLibraryPermission() override { return granted; }
    void openSettings() override { ++settingsOpened; }
    void takeScreenshot(const std::uint8_t* pixels, int byteCount, int width, int height) override {
        ++handedOver;
        desktop_->takeScreenshot(pixels, byteCount, width, height);
    }
    // The desktop writes drawings on a thread of its own.
    void waitForSaves() { desktop_->waitForSaves(); }

    bool determined = true;
    bool granted = true;
    int settingsOpened = 0;
    int handedOver = 0;

  private:
    engine::core::RefPtr<desktop::DesktopBridge> desktop_;
};

// Public throughout: the table-driven tests hand the fixture to each case.
class PaintPageTest : public ::testing::Test {
  public:
    static constexpr int kTheme = 1;
    // The farm picture's sun, in the picture's own pixels (top-left origin): its middle, and a
    // point of the sky below its outline.
    static constexpr Vec2 kSunMiddle{890.f, 115.f};
    static constexpr Vec2 kSkyBelowSun{890.f, 240.f};

    void SetUp() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            savedEnv_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", home_.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_.path() + "/.config").c_str(), 1);
    }
    void TearDown() override {
        stop();
        for (const auto& [name, value] : savedEnv_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    // A fresh window, settings and bridge, and the paint page of `theme` as the first page.
    // Small by default: the behaviour does not depend on the size, and frames stay quick.
    game::PaintPageLayer* start(engine::core::Size window = {640.f, 480.f}, int theme = kTheme) {
        stop();
        harness_ = std::make_unique<testsupport::Harness>(window);
        EXPECT_TRUE(harness_->ok()) << "no GL context on the offscreen driver";
        engine::storage::SettingsStore::getInstance().open(settingsFile());
        bridge_ = tests::installSharedBridge<GalleryBridge>();
        audio()->getPlayer()->addObserver(&sounds_);
        auto& services = kovas::KOVAS_Services::get();
        services.playEffect = [](const std::string& f) { return audio()->playEffect(f); };
        services.createMessageBox = &kovas::KOVAS_MessageBox::createForRequest;
        game::PaintPageLayer::registerWithGameManager();
        auto* manager = game::GameManager::sharedInstance();
        manager->registerPage(game::GameManager::SCENE_MAIN_PAGE,
                              [] { return tests::StandInPage::create(); });
        return open(theme);
    }
    // Another visit to a paint page in the same run.
    game::PaintPageLayer* open(int theme = kTheme) {
        auto* manager = game::GameManager::sharedInstance();
        manager->setKey(theme);
        game::PuzzleSelector::sharedInstance()->initPuzzleSelector(theme);
        engine::scene::Scene* scene = manager->getScene(game::GameManager::SCENE_PAINT_PAGE, false);
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        engine::scene::Director::getInstance().replaceScene(scene);
        h().step();
        return page();
    }

    void stop() {
        if (!harness_) return;
        audio()->getPlayer()->removeObserver(&sounds_);
        audio()->stopAllEffects();
        harness_.reset();
        tests::forgetGameState();
        bridge_ = nullptr;
        sounds_.started.clear();
    }

    template <typename T = game::PaintPageLayer>
    T* pageOf() const {
        auto* scene = harness_->runningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    game::PaintPageLayer* page() const { return pageOf(); }

    static kovas::KOVAS_AudioEngine* audio() { return kovas::KOVAS_AudioEngine::sharedInstance(); }
    testsupport::Harness& h() { return *harness_; }
    std::string settingsFile() const { return harness_->writableFolder() + "/settings.json"; }
    engine::core::Size window() const {
        return engine::scene::Director::getInstance().getWinSize();
    }
    std::filesystem::path gallery() const {
        return std::filesystem::path(home_.path()) / "Pictures" / "Quintaro";
    }

    // One long frame of `seconds`, as when the device stalls: every timeline jumps ahead
    // exactly, without drawing the frames in between. An ordinary frame first, since actions
    // started meanwhile take no time on their first step.
    void wait(float seconds) {
        h().step();
        h().clock().advance(seconds);
        engine::scene::Director::getInstance().drawScene(seconds);
        h().step();
    }
    // The pen strip has slid in from the top.
    void settle() { wait(game::PaintPageLayer::kIntroSeconds); }

    // --- Where things are ---------------------------------------------------------------------
    // A point of the outline picture (its own pixels, top-left origin) in the window.
    Vec2 onPicture(Vec2 picturePixel) const {
        const float s = page()->getPictureScale();
        const float height = page()->getSurface()->getPictureSprite()->getContentSize().height;
        const Vec2 corner = page()->getPicturePosition();
        return {corner.x + picturePixel.x * s, corner.y + (height - picturePixel.y) * s};
    }
    static Vec2 worldOf(engine::scene::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // The middle of the part of pen `tag` that shows inside the window.
    Vec2 pen(int tag) const {
        engine::scene::Node* item = page()->getPensMenu()->getChildByTag(tag);
        if (!item) item = page()->getEraserMenu()->getChildByTag(tag);
        EXPECT_NE(item, nullptr) << "no pen " << tag;
        const auto* parent = item->getParent();
        const engine::core::Rect box = item->getBoundingBox();
        const Vec2 low = parent->convertToWorldSpace(box.origin);
        const Vec2 high = parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        return {(low.x + std::min(high.x, window().width)) / 2.f, (low.y + high.y) / 2.f};
    }
    Vec2 shownBrush() const { return worldOf(page()->getBrushChooser()->getActiveButton()); }
    Vec2 brushChoice(int k) const { return worldOf(page()->getBrushChooser()->getPopButtons()[k]); }
    // Opens the chooser, waits for the row, taps choice k (from 0) and waits for the fold.
    void chooseBrush(int k) {
        h().tap(shownBrush());
        wait(0.6f);
        h().tap(brushChoice(k));
        wait(0.6f);
    }
    kovas::KOVAS_MessageBox* box() const {
        for (engine::scene::Node* child : page()->getChildren())
            if (auto* found = dynamic_cast<kovas::KOVAS_MessageBox*>(child))
                if (!found->isClosing()) return found;
        return nullptr;
    }
    // The box's button showing `picture`, in the window.
    Vec2 boxButton(const std::string& picture) const {
        for (engine::scene::Node* child : box()->getPanel()->getChildren())
            if (auto* b = dynamic_cast<kovas::KOVAS_Button*>(child))
                if (b->getfilename() == picture) return worldOf(b);
        ADD_FAILURE() << "no " << picture << " in the box";
        return {};
    }

    // --- The drawing --------------------------------------------------------------------------
    // A straight stroke in ten moves.
    void stroke(Vec2 from, Vec2 to) { h().drag(from, to, 10); }
    // The drawing's alpha at a window point.
    int drawnAlpha(const engine::render::Image& drawing, Vec2 at) const {
        const int x = static_cast<int>(at.x), y = drawing.getHeight() - 1 - static_cast<int>(at.y);
        return drawing.getData()[4 * (y * drawing.getWidth() + x) + 3];
    }
    int drawnAlpha(Vec2 at) { return drawnAlpha(drawing(), at); }
    engine::render::Image drawing() { return page()->getSurface()->getRenderTexture()->newImage(); }
    static std::size_t paintedPixels(const engine::render::Image& image) {
        std::size_t n = 0;
        for (std::size_t i = 3; i < image.getDataLength(); i += 4)
            n += image.getData()[i] > 16;
        return n;
    }
    // Once the drawings handed over are written.
    std::vector<std::filesystem::path> savedPictures() const {
        bridge_->waitForSaves();
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        if (!std::filesystem::is_directory(gallery(), ec)) return out;
        for (const auto& entry : std::filesystem::directory_iterator(gallery(), ec))
            out.push_back(entry.path());
        return out;
    }

    tests::TempFolder home_;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv_;
    std::unique_ptr<testsupport::Harness> harness_;
    GalleryBridge* bridge_ = nullptr;
    tests::SoundLog sounds_;
};

}  // namespace paint_test

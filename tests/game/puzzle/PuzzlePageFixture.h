// The puzzle page on the headless harness with the built assets: opened for a theme as the
// main page opens it, stand-in pages behind the other page types, a bridge that records what
// reached the platform, every sound the real mixer starts with its time, and helpers that drag
// pieces with injected touches.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KOVAS/touch/KOVAS_TouchObjectShadow.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "game/pages/GameManager.h"
#include "game/pages/puzzlePageLayer.h"
#include "tests/game/mainpage/MainPageFixture.h"

namespace puzzle_test {

class PuzzleBridge : public tests::RecordingBridge {
  public:
    void trackScreen(const std::string& name) override { calls.push_back("trackScreen " + name); }
    void impactFeedBack(int style) override {
        calls.push_back("impactFeedBack " + std::to_string(style));
    }
};

// Stand-in pages, told apart by their type.
class OtherPage : public kovas::KOVAS_PageLayer {
  public:
    static OtherPage* create(int type) {
        auto* page = new OtherPage();
        page->type = type;
        return engine::core::autoreleasedOrNull(page, page->init());
    }
    int type = -1;
};

class PuzzlePageTest : public ::testing::Test {
  protected:
    static constexpr std::uint32_t kSeconds = 1'700'000'000u;
    using Piece = game::puzzlePageLayer::Piece;
    using Vec2 = engine::core::Vec2;

    void TearDown() override { stop(); }

    void start(engine::core::Size window) {
        stop();
        harness_ = std::make_unique<testsupport::Harness>(window);
        ASSERT_TRUE(harness_->ok()) << "no GL context on the offscreen driver";
        bridge_ = tests::installSharedBridge<PuzzleBridge>();
        sounds_ = std::make_unique<mainpage_test::TimedSoundLog>(harness_->clock());
        audio()->getPlayer()->addObserver(sounds_.get());
        auto& services = kovas::KOVAS_Services::get();
        services.playEffect = [](const std::string& f) { return audio()->playEffect(f); };
        services.createMessageBox = &kovas::KOVAS_MessageBox::createForRequest;
        game::puzzlePageLayer::setSecondsSource([] { return kSeconds; });
        game::puzzlePageLayer::registerWithGameManager();
        for (int type : {game::GameManager::SCENE_MAIN_PAGE, game::GameManager::SCENE_PAINT_PAGE})
            game::GameManager::sharedInstance()->registerPage(
                type, [type] { return OtherPage::create(type); });
    }

    // Theme `theme`'s page as the main page opens it, after its first frame; null when the
    // manager built none.
    game::puzzlePageLayer* open(int theme) {
        game::GameManager::sharedInstance()->setKey(theme);
        game::PuzzleSelector::sharedInstance()->initPuzzleSelector(theme);
        engine::scene::Scene* scene = game::GameManager::sharedInstance()->getScene(
            game::GameManager::SCENE_PUZZLE_PAGE, false);
        if (!scene) return nullptr;
        openedAt = harness_->clock().now();
        engine::scene::Director::getInstance().runWithScene(scene);
        harness_->step();
        return page();
    }
    // The page with its pieces landed and ready to be picked up.
    game::puzzlePageLayer* openReady(int theme) {
        game::puzzlePageLayer* opened = open(theme);
        if (opened) h().runFor(game::puzzlePageLayer::kFlyInSeconds + 0.1f);
        return opened;
    }

    game::puzzlePageLayer* page() const {
        auto* scene = harness_->runningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<game::puzzlePageLayer*>(scene->getChildren().front());
    }
    OtherPage* otherPage() const {
        auto* scene = harness_->runningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<OtherPage*>(scene->getChildren().front());
    }

    // A point where a finger takes the piece, as a child's goes where the piece shows: its
    // centre unless another piece is seen there, else the first point of its box where it is
    // the piece seen (the centre when others hide all of it).
    Vec2 grip(Piece* piece) {
        const Vec2 centre = piece->getPosition();
        if (page()->pieceSeenAt(centre) == piece) return centre;
        const engine::core::Rect box = piece->getBoundingBox();
        for (float y = box.getMinY() + 1.f; y < box.getMaxY(); y += 2.f)
            for (float x = box.getMinX() + 1.f; x < box.getMaxX(); x += 2.f)
                if (page()->pieceSeenAt({x, y}) == piece) return {x, y};
        return centre;
    }

    // Picks the piece up where it shows, first takes it far from home so it cannot snap on the
    // way, then moves it so its centre ends `offset` from home. The finger stays down; what it
    // returns is where the finger is from the piece's centre.
    Vec2 carry(Piece* piece, Vec2 offset, int id = 0) {
        const auto size = engine::scene::Director::getInstance().getWinSize();
        const Vec2 home = piece->getFinalPosition();
        // The piece follows the finger's movement: the finger keeps its distance from the
        // piece's centre all the way.
        const Vec2 held = grip(piece) - piece->getPosition();
        const Vec2 away(home.x < size.width / 2 ? size.width - 5.f : 5.f,
                        home.y < size.height / 2 ? size.height - 5.f : 5.f);
        h().touchBegan(id, piece->getPosition() + held);
        h().touchMoved(id, away + held);
        h().touchMoved(id, home + offset + held);
        return held;
    }
    // Carries the piece home and lifts the finger there.
    void place(Piece* piece, int id = 0) {
        const Vec2 held = carry(piece, {0.f, 0.f}, id);
        h().touchEnded(id, piece->getFinalPosition() + held);
    }

    void stop() {
        if (!harness_) return;
        audio()->getPlayer()->removeObserver(sounds_.get());
        audio()->stopAllEffects();
        harness_.reset();
        kovas::KOVAS_Services::get() = kovas::KOVAS_Services();
        for (int type : {0, 1, 2})
            game::GameManager::sharedInstance()->registerPage(type, {});
        game::GameManager::sharedInstance()->setKey(0);
        game::PuzzleSelector::destroyInstance();
        game::puzzlePageLayer::setSecondsSource({});
        kovas::KOVAS_Bridge::setSharedBridge(nullptr);
        bridge_ = nullptr;
    }

    std::size_t soundCount(const std::string& file) const {
        return sounds_->startedLike(file).size();
    }
    std::size_t callCount(const std::string& call) const {
        return static_cast<std::size_t>(
            std::count(bridge_->calls.begin(), bridge_->calls.end(), call));
    }

    static kovas::KOVAS_AudioEngine* audio() { return kovas::KOVAS_AudioEngine::sharedInstance(); }
    testsupport::Harness& h() { return *harness_; }

    std::unique_ptr<testsupport::Harness> harness_;
    std::unique_ptr<mainpage_test::TimedSoundLog> sounds_;
    PuzzleBridge* bridge_ = nullptr;
    double openedAt = 0.0;
};

}  // namespace puzzle_test

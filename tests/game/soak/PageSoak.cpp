// PageSoak: the round of pages with injected touches, and the figures read from the engine
// and the kernel.
#include "tests/game/soak/PageSoak.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/touch/KOVAS_SkeletonNode.h"
#include "KOVAS/touch/KOVAS_TouchObjectShadow.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Application.h"
#include "game/pages/GameManager.h"
#include "game/pages/PaintPageLayer.h"
#include "game/pages/ScrollableMenu.h"
#include "game/pages/mainPageLayer.h"
#include "game/pages/puzzlePageLayer.h"
#include "game/scenes/PuzzleSelector.h"
#include "tests/game/ForgetGame.h"
#include "tests/support/Harness.h"

namespace soak {

namespace {

using engine::core::Vec2;
using engine::scene::Director;

// Waiting goes in frames of a stalled device: every timeline comes out the same, with far
// fewer pictures drawn.
constexpr float kLongFrame = 0.25f;
// Longer than the curtain's close, the page change and its opening together.
constexpr float kPageChangeSeconds = 2.5f;
// The main page's buttons have popped in.
constexpr float kMainPageSettleSeconds = 3.f;
// Ordinary frames on the main page before a round counts as done: the GL driver lets go of
// what the pages that left held over a few frames, not at once.
constexpr int kQuietFrames = 30;
// The celebration ends with the paint button's pulse; its length depends on the balloons.
constexpr float kCelebrationStep = 1.f;
constexpr float kCelebrationLimit = 60.f;
constexpr int kPaintTaps = 5;

Vec2 centreOf(engine::scene::Node* node) {
    const auto box = node->getBoundingBox();
    const Vec2 middle(box.getMidX(), box.getMidY());
    return node->getParent() ? node->getParent()->convertToWorldSpace(middle) : middle;
}

std::size_t residentBytes() {
    // Pages the allocator keeps free for later would hide a leak or make one up: they go
    // back first, so the figure is what the game really holds.
    ::malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

PageSoak::PageSoak(testsupport::Harness& harness, std::vector<int> themes)
    : h_(harness), themes_(std::move(themes)) {
    game::Application::connectSound();
    game::mainPageLayer::registerWithGameManager();
    game::puzzlePageLayer::registerWithGameManager();
    game::PaintPageLayer::registerWithGameManager();
    kovas::KOVAS_Services::get().createMessageBox = &kovas::KOVAS_MessageBox::createForRequest;
    auto* manager = game::GameManager::sharedInstance();
    Director::getInstance().runWithScene(manager->getScene(manager->getMainScene(), false));
    wait(kMainPageSettleSeconds);
}

PageSoak::~PageSoak() {
    kovas::KOVAS_AudioEngine::sharedInstance()->stopAllEffects();
    tests::forgetGameState();
}

template <typename Page>
Page* PageSoak::runningPage() const {
    auto* scene = h_.runningScene();
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<Page*>(scene->getChildren().front());
}

bool PageSoak::onMainPage() const {
    return runningPage<game::mainPageLayer>() != nullptr;
}

bool PageSoak::fail(std::string step) {
    failure_ = "change " + std::to_string(changes_ + 1) + ": " + std::move(step);
    return false;
}

void PageSoak::wait(float seconds) {
    h_.step();
    for (float left = seconds; left > 0.f; left -= kLongFrame) {
        const float frame = std::min(left, kLongFrame);
        h_.clock().advance(frame);
        Director::getInstance().drawScene(frame);
    }
    h_.step();
}

void PageSoak::tapNode(engine::scene::Node* node) {
    h_.tap(centreOf(node));
}

bool PageSoak::change() {
    bool reached = false;
    switch (changes_ % 3) {
        case 0:
            reached = leaveMainPage();
            break;
        case 1:
            reached = playPuzzleAndPaint();
            break;
        default:
            reached = paintAndGoBack();
            break;
    }
    if (reached) ++changes_;
    return reached;
}

bool PageSoak::leaveMainPage() {
    auto* page = runningPage<game::mainPageLayer>();
    if (!page) return fail("the main page is not showing");
    const int theme = themes_[static_cast<std::size_t>(round_) % themes_.size()];
    kovas::KOVAS_Button* button = nullptr;
    for (kovas::KOVAS_Button* b : page->getMenuButtons())
        if (b->getTag() == theme) button = b;
    if (!button) return fail("no button for theme " + std::to_string(theme));
    tapNode(button);
    wait(kPageChangeSeconds);
    if (!runningPage<game::puzzlePageLayer>())
        return fail("theme " + std::to_string(theme) + " opened no puzzle");
    return true;
}

bool PageSoak::playPuzzleAndPaint() {
    auto* page = runningPage<game::puzzlePageLayer>();
    if (!page) return fail("the puzzle page is not showing");
    wait(game::puzzlePageLayer::kFlyInSeconds);
    const auto window = Director::getInstance().getWinSize();
    // As a child does it: the piece the finger takes picked up, waved about far from home,
    // then dropped at home, until none is left loose (a few rounds, as pieces hide others).
    const std::size_t tries = 4 * page->getPieces().size();
    for (std::size_t i = 0; i < tries && !page->getPuzzleCompleted(); ++i) {
        auto* piece = page->getPieces()[i % page->getPieces().size()];
        if (piece->getLocked()) continue;
        const Vec2 from = piece->getPosition();
        h_.touchBegan(0, from);
        auto* taken = page->getSelectedPiece();
        if (!taken) {
            h_.touchEnded(0, from);
            continue;
        }
        // The piece follows the finger's movement: the finger keeps its distance from its centre.
        const Vec2 held = from - taken->getPosition();
        const Vec2 home = taken->getFinalPosition();
        const Vec2 away(home.x < window.width / 2 ? window.width - 5.f : 5.f,
                        home.y < window.height / 2 ? window.height - 5.f : 5.f);
        h_.touchMoved(0, away + held);
        h_.touchMoved(0, home + held);
        h_.touchEnded(0, home + held);
    }
    if (!page->getPuzzleCompleted()) return fail("the pieces at home did not finish the puzzle");
    // The first balloon once it has begun to rise.
    const auto& delays = page->getBalloonDelays();
    wait(delays.empty() ? 0.5f : delays.front() + 0.5f);
    auto balloons = page->getBalloons();
    if (!balloons.empty()) tapNode(balloons.front());
    for (float waited = 0.f; !page->getPaintPulseStarted(); waited += kCelebrationStep) {
        if (waited > kCelebrationLimit) return fail("the paint button never began to pulse");
        wait(kCelebrationStep);
    }
    // A balloon still rising may sit over the button and take the tap: a child taps again.
    for (int attempt = 0; attempt < kPaintTaps && !runningPage<game::PaintPageLayer>(); ++attempt) {
        tapNode(page->getPaintButton());
        wait(kPageChangeSeconds);
    }
    if (!runningPage<game::PaintPageLayer>()) return fail("the paint button opened no paint page");
    return true;
}

bool PageSoak::paintAndGoBack() {
    auto* page = runningPage<game::PaintPageLayer>();
    if (!page) return fail("the paint page is not showing");
    wait(game::PaintPageLayer::kIntroSeconds);
    const auto& pens = page->getPensMenu()->getChildren();
    if (pens.empty()) return fail("the paint page has no pens");
    tapNode(pens[static_cast<std::size_t>(round_) % pens.size()]);
    const auto window = Director::getInstance().getWinSize();
    h_.drag({window.width * 0.3f, window.height * 0.4f},
            {window.width * 0.6f, window.height * 0.6f});
    h_.pressBack();
    wait(kPageChangeSeconds);
    if (!onMainPage()) return fail("Back on the paint page did not reach the main page");
    wait(kMainPageSettleSeconds);
    h_.step(kQuietFrames);
    // Reading the picture back waits for the driver to finish every draw it still holds.
    h_.screenshot();
    ++round_;
    return true;
}

Figures PageSoak::figures() {
    return {engine::core::Ref::liveObjects(), engine::render::Texture2D::getLiveBytes(),
            residentBytes()};
}

}  // namespace soak

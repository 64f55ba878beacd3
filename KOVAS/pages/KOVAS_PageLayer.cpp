// Page changes: the curtain in two halves across the old and the new page, the engine's
// transitions for every other kind, and the global input lock that spans the whole change.
#include "KOVAS/pages/KOVAS_PageLayer.h"

#include <string>

#include "KOVAS/pages/KOVAS_GameManager.h"
#include "KOVAS/pages/KOVAS_ModalLayers.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_Notifications.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/transitions/TransitionFlipAngular.h"
#include "engine/scene/transitions/TransitionSlideIn.h"
#include "engine/scene/transitions/TransitionSpinZoom.h"

namespace kovas {

namespace {

using engine::actions::ActionEase;
using engine::actions::CallFunc;
using engine::actions::EaseCurve;
using engine::actions::MoveTo;
using engine::actions::Sequence;
using engine::scene::Director;
using engine::scene::Scene;
namespace tr = engine::scene::transitions;

constexpr const char* kCurtainPicture = "trans_up_ipad.png";
// Played once for each half of the change, as the curtain rises over the old page and again as it
// lifts off the new one.
constexpr const char* kCurtainSound = "transition.mp3";

// Switches the director's dispatcher rather than one page's listeners, so every path that passes
// false here needs a later path that passes true, or no page receives input.
void setInputEnabled(bool enabled) {
    Director::getInstance().getEventDispatcher().setEnabled(enabled);
}

// The engine transition of a value of the table, wrapped around the new scene.
Scene* wrapInTransition(int transition, Scene* scene) {
    using Edge = tr::TransitionSlideIn::Edge;
    using Orientation = tr::TransitionFlipAngular::Orientation;
    switch (transition) {
        case KOVAS_PageLayer::TRANSITION_FLIP_LEFT:
            return tr::TransitionFlipAngular::create(0.5f, scene, Orientation::LeftOver);
        case KOVAS_PageLayer::TRANSITION_SPIN_ZOOM:
            return tr::TransitionSpinZoom::create(0.5f, scene);
        case KOVAS_PageLayer::TRANSITION_SLIDE_LEFT:
            return tr::TransitionSlideIn::create(1.5f, scene, Edge::Left);
        case KOVAS_PageLayer::TRANSITION_SLIDE_RIGHT:
            return tr::TransitionSlideIn::create(1.5f, scene, Edge::Right);
        case KOVAS_PageLayer::TRANSITION_SLIDE_BOTTOM:
            return tr::TransitionSlideIn::create(1.5f, scene, Edge::Bottom);
        case KOVAS_PageLayer::TRANSITION_SLIDE_TOP:
            return tr::TransitionSlideIn::create(1.5f, scene, Edge::Top);
        // Catches 1, 4, 5 and anything outside the table. The curtain's 0 does not reach this
        // switch, since runScene returns before wrapping.
        default:
            return tr::TransitionFlipAngular::create(0.1f, scene, Orientation::RightOver);
    }
}

// Returns null both when no manager is installed and when the manager has no such page, so callers
// must test the result before using it.
Scene* sceneFromManager(int type, bool animateOnEnter) {
    KOVAS_GameManager* manager = KOVAS_GameManager::installed();
    Scene* scene = manager ? manager->getScene(type, animateOnEnter) : nullptr;
    if (!scene)
        engine::core::logWarning(engine::core::LogCode::PageMissing, "page",
                                 "no page of type " + std::to_string(type) + "; staying here");
    return scene;
}

}  // namespace

// The observers registered in init capture this page by raw pointer. They have to go with it, or a
// later background or foreground notice would call into a destroyed page.
KOVAS_PageLayer::~KOVAS_PageLayer() {
    auto& centre = engine::core::NotificationCenter::getInstance();
    centre.removeObserver(this, kNotifyEnterBackground);
    centre.removeObserver(this, kNotifyEnterForeground);
}

bool KOVAS_PageLayer::init() {
    if (!KOVAS_Layer::init()) return false;
    // Set before the page is entered, so a page opens with the curtain unless the flag is cleared
    // between init and onEnter.
    enablePageLayerAnimationOnEnter = true;
    setKeyBackButtonEnabled(false);
    auto& centre = engine::core::NotificationCenter::getInstance();
    centre.addObserver(
        this, [this](engine::core::Ref*) { onEnterBackground(); }, kNotifyEnterBackground);
    centre.addObserver(
        this, [this](engine::core::Ref*) { onEnterForeground(); }, kNotifyEnterForeground);
    const auto& services = KOVAS_Services::get();
    KOVAS_Services::call(services.startUpdateBanner);
    KOVAS_Services::call(services.checkStoreImagesAndSetUDEF);
    // Read during init, so a subclass that does not want to be counted must clear the flag
    // earlier, in its constructor.
    if (countsAsPopupAction) KOVAS_Services::call(services.popupActionEvent);
    return true;
}

// Takes the input lock first, then leaves by one of two routes. The curtain route returns at once
// and continues in endAnimationOnExit when the sprite's sequence ends; the others replace the
// scene here.
void KOVAS_PageLayer::runScene(int sceneType, bool animateOnEnter, int transition) {
    nextSceneType = sceneType;
    setKeyBackButtonEnabled(false);
    setInputEnabled(false);
    enablePageLayerAnimationOnEnter = animateOnEnter;

    if (transition == TRANSITION_CURTAIN) {
        configTransitionScaleAndPosition();
        KOVAS_Services::get().effect(kCurtainSound);
        addChild(transitionSprite, kCurtainZOrder);
        transitionSprite->setPosition(transitionStartPos);
        transitionSprite->runAction(Sequence::create({
            MoveTo::create(0.01f, transitionStartPos),
            ActionEase::create(MoveTo::create(kCurtainSeconds, transitionCoverPos),
                               EaseCurve::inOut(1.f)),
            CallFunc::create([this] { endAnimationOnExit(); }),
        }));
        return;
    }
    // Asks for the page without a curtain whatever animateOnEnter says, because the engine
    // transition already brings it in. The new page then gets its input back in
    // onEnterTransitionDidFinish.
    Scene* next = sceneFromManager(sceneType, false);
    if (!next) {
        // This page stays, so the lock taken above must be released here; no animation is running
        // that would do it later.
        inputOn();
        return;
    }
    Director::getInstance().replaceScene(wrapInTransition(transition, next));
}

// Builds a fresh curtain and the three centre positions it moves between: below the screen, over
// it and above it. It neither adds the node nor removes an earlier one, which is left to the
// callers.
void KOVAS_PageLayer::configTransitionScaleAndPosition() {
    auto* curtain = engine::scene::Sprite::create(kCurtainPicture);
    if (curtain) {
        transitionSprite = curtain;
    } else {
        // Without the picture the change keeps its timing behind an invisible curtain.
        engine::core::logWarning(engine::core::LogCode::AssetMissing, "page", kCurtainPicture);
        transitionSprite = engine::scene::Node::create();
        transitionSprite->setContentSize({kCurtainDesignWidth, kCurtainDesignHeight});
    }
    const engine::core::Size picture = transitionSprite->getContentSize();
    // Brings a picture of any width to the design width. A 516 x 408 picture on a 1032 x 816
    // screen gives k = 2 and a scale of 2 both ways; half its height is then 408, so its centre
    // goes from y = -408 through 408 to 1224.
    const float k = kCurtainDesignWidth / picture.width;
    transitionScale = {screenSize.width / kCurtainDesignWidth * k,
                       screenSize.height / kCurtainDesignHeight * k};
    transitionSprite->setScale(transitionScale.x, transitionScale.y);
    transitionSprite->setAnchorPoint({0.5f, 0.5f});
    const float halfHeight = 0.5f * picture.height * transitionScale.y;
    transitionStartPos = {screenSize.width * 0.5f, -halfHeight};
    transitionCoverPos = {screenSize.width * 0.5f, screenSize.height * 0.5f};
    transitionExitPos = {screenSize.width * 0.5f, screenSize.height + halfHeight};
}

// Looks for the page before anything is torn down, while this page can still be kept.
void KOVAS_PageLayer::endAnimationOnExit() {
    KOVAS_GameManager* manager = KOVAS_GameManager::installed();
    if (!manager || !manager->hasPage(nextSceneType)) {
        engine::core::logWarning(
            engine::core::LogCode::PageMissing, "page",
            "no page of type " + std::to_string(nextSceneType) + "; staying here");
        // Lift the curtain off this page again instead of leaving the player behind it.
        transitionSprite->removeFromParentAndCleanup(true);
        // Makes a second curtain and overwrites transitionSprite, which is why the first one had
        // to be removed beforehand. Input comes back when this one has lifted.
        openCurtain();
        return;
    }
    // The curtain covers the window: this page goes before the next one is built, so the two
    // never take memory together. A page that cannot be built leads to the main page.
    const int type = nextSceneType;
    // Copied to locals because the builders below run once this page is gone, so they must not
    // capture it.
    const bool animate = enablePageLayerAnimationOnEnter;
    const int mainPage = manager->getMainScene();
    Director::getInstance().replaceSceneAfterTeardown(
        [type, animate] { return sceneFromManager(type, animate); },
        [mainPage, animate] { return sceneFromManager(mainPage, animate); });
}

// Holds the lock over the new page until one of two ends: endAnimationOnEnter when the curtain is
// used, onEnterTransitionDidFinish when it is not.
void KOVAS_PageLayer::onEnter() {
    KOVAS_Layer::onEnter();
    setInputEnabled(false);
    if (enablePageLayerAnimationOnEnter) openCurtain();
}

void KOVAS_PageLayer::openCurtain() {
    configTransitionScaleAndPosition();
    KOVAS_Services::get().effect(kCurtainSound);
    addChild(transitionSprite, kCurtainZOrder);
    transitionSprite->setPosition(transitionCoverPos);
    transitionSprite->runAction(Sequence::create({
        ActionEase::create(MoveTo::create(kCurtainSeconds, transitionExitPos),
                           EaseCurve::inOut(1.f)),
        CallFunc::create([this] { endAnimationOnEnter(); }),
    }));
}

void KOVAS_PageLayer::endAnimationOnEnter() {
    // A page that manages input by hand stays locked after the curtain and has to enable the
    // dispatcher and its Back key itself.
    if (!manuallyManageKeyBackAndDispatcher) inputOn();
    transitionSprite->removeFromParentAndCleanup(true);
    transitionSprite = nullptr;
}

void KOVAS_PageLayer::onEnterTransitionDidFinish() {
    KOVAS_Layer::onEnterTransitionDidFinish();
    // With the curtain on, the scene change may finish while the curtain still covers the page, so
    // the release is left to the curtain's end.
    if (!manuallyManageKeyBackAndDispatcher && !enablePageLayerAnimationOnEnter) inputOn();
}

void KOVAS_PageLayer::inputOn() {
    setInputEnabled(true);
    // A pop-up shown while the page came in keeps Back until it leaves.
    setKeyBackButtonEnabled(!otherModalShownOn(this, nullptr));
}

void KOVAS_PageLayer::onKeyReleased(int keyCode) {
    if (keyCode == engine::input::kKeyBack) onBtnBackClick(nullptr);
}

void KOVAS_PageLayer::onBtnBackClick(engine::core::Ref* /*sender*/) {
    KOVAS_GameManager* manager = KOVAS_GameManager::installed();
    // Without a manager the type is only a placeholder: the curtain still rises,
    // endAnimationOnExit finds no manager, and the curtain lifts off this same page.
    runScene(manager ? manager->getMainScene() : 0, true, TRANSITION_CURTAIN);
}

void KOVAS_PageLayer::openVelmoraSite() {
    KOVAS_Bridge* bridge = KOVAS_Bridge::sharedBridge();
    bridge->openURL(bridge->makerSiteLink("main"));
}

}  // namespace kovas

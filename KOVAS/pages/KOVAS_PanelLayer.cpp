// The panel's drop-in and drop-out, the volume turned down while it shows, and the Back key
// handed between the panel and the layer below.
#include "KOVAS/pages/KOVAS_PanelLayer.h"

#include "KOVAS/platform/KOVAS_Notifications.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

namespace kovas {

namespace {

using engine::actions::ActionEase;
using engine::actions::EaseCurve;
using engine::actions::MoveTo;

constexpr const char* kPanelSound = "boing.mp3";
constexpr float kBackdropFadeSeconds = 0.25f;
constexpr float kDropOutSeconds = 0.3f;
constexpr float kDropOutElasticPeriod = 10.f;
constexpr int kDropInTag = 8250;

// While a panel shows, music and effects play at this volume.
constexpr float kTurnedDownVolume = 0.1f;
constexpr float kMusicVolume = 0.3f;
constexpr float kEffectsVolume = 1.f;

void setVolumes(float music, float effects) {
    const auto& store = engine::storage::SettingsStore::getInstance();
    const auto& services = KOVAS_Services::get();
    if (!store.getBool("MUSIC_DISABLED", false) && services.setBackgroundMusicVolume)
        services.setBackgroundMusicVolume(music);
    if (!store.getBool("SFX_DISABLED", false) && services.setEffectsVolume)
        services.setEffectsVolume(effects);
}

}  // namespace

bool KOVAS_PanelLayer::init() {
    if (!KOVAS_Layer::init()) return false;
    enableSingleTouch(PRIORITY_SCENE_GRAPH);
    setContentSize(screenSize);
    turnDownVolume = false;
    enablePanelAnimationOnEnter = true;
    bckGraySprite = engine::scene::Sprite::create(kBackdropPicture);
    if (bckGraySprite) {
        const engine::core::Size picture = bckGraySprite->getContentSize();
        bckGraySprite->setScale(screenSize.width / picture.width,
                                screenSize.height / picture.height);
        bckGraySprite->setPosition(screenMiddle);
        bckGraySprite->setOpacity(0);
        addChild(bckGraySprite);
    } else {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, "panel", kBackdropPicture);
    }
    positionPanelIn = screenMiddle;
    positionPanelOut = {screenMiddle.x, -screenSize.height};
    return true;
}

void KOVAS_PanelLayer::setPanelNode(engine::scene::Node* node) {
    panelNode = node;
    if (node) addChild(node);
}

void KOVAS_PanelLayer::onEnter() {
    KOVAS_Layer::onEnter();
    closing_ = false;  // a panel shown again can close again
    if (panelNode) panelNode->setPosition(positionPanelOut);
    if (enablePanelAnimationOnEnter) runAnimationOnEnter();
    if (turnDownVolume) setVolumes(kTurnedDownVolume, kTurnedDownVolume);
    setKeyBackButtonEnabled(true);
    if (auto* below = dynamic_cast<KOVAS_Layer*>(getParent()))
        below->setKeyBackButtonEnabled(false);
    engine::core::NotificationCenter::getInstance().postNotification(kNotifyDisablePropagateEvent);
}

void KOVAS_PanelLayer::onExit() {
    if (turnDownVolume) setVolumes(kMusicVolume, kEffectsVolume);
    closeSelector_.fire(this);
    if (enabledManageKeyBackOnExit) {
        setKeyBackButtonEnabled(false);
        if (auto* below = dynamic_cast<KOVAS_Layer*>(getParent()))
            below->setKeyBackButtonEnabled(true);
    }
    KOVAS_Layer::onExit();
    // A closed panel's pictures (the catalogue's, the information panel's) would otherwise
    // stay until the page changes, every panel opened on the main page adding its own.
    engine::scene::Director::getInstance().letGoOfUnusedPicturesAfterFrame();
}

void KOVAS_PanelLayer::fadeBackdrop(std::uint8_t opacity) {
    if (!enableBckGray || !bckGraySprite) return;
    bckGraySprite->runAction(ActionEase::create(
        engine::actions::FadeTo::create(kBackdropFadeSeconds, opacity), EaseCurve::sineInOut()));
}

void KOVAS_PanelLayer::runAnimationOnEnter() {
    KOVAS_Services::get().effect(kPanelSound);
    fadeBackdrop(255);
    if (!panelNode) return;
    auto* dropIn = ActionEase::create(MoveTo::create(1.f, positionPanelIn),
                                      EaseCurve::elasticOut(elasticForceIn));
    dropIn->setTag(kDropInTag);
    panelNode->runAction(dropIn);
}

void KOVAS_PanelLayer::runCloseAnimationAndRemove() {
    // A second close would boing again and call the owner twice.
    if (closing_) return;
    closing_ = true;
    engine::scene::Director::getInstance().getEventDispatcher().pauseEventListenersForTarget(this,
                                                                                             true);
    KOVAS_Services::get().effect(kPanelSound);
    fadeBackdrop(0);
    // Closed while still dropping in: the drop-in must not pull it back on screen.
    if (panelNode) panelNode->stopActionByTag(kDropInTag);
    if (panelNode)
        panelNode->runAction(ActionEase::create(MoveTo::create(kDropOutSeconds, positionPanelOut),
                                                EaseCurve::elasticIn(kDropOutElasticPeriod)));
    // The panel's own chain removes it, so the node being moved is never the one that goes.
    runAction(
        engine::actions::Sequence::create({engine::actions::DelayTime::create(kDropOutSeconds),
                                           engine::actions::RemoveSelf::create()}));
}

void KOVAS_PanelLayer::onBtnCloseClick(engine::core::Ref* /*sender*/) {
    runCloseAnimationAndRemove();
}

void KOVAS_PanelLayer::onKeyReleased(int keyCode) {
    if (keyCode == engine::input::kKeyBack) onBtnCloseClick(nullptr);
}

}  // namespace kovas

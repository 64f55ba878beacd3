// The drop shadow of a dragged touch object: built once, then only faded in and out.
#include "KOVAS/touch/KOVAS_TouchObjectShadow.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/TintTo.h"
#include "engine/render/SpriteFrameCache.h"

namespace kovas {

using engine::actions::ActionEase;
using engine::actions::EaseCurve;
using engine::actions::FadeTo;

namespace {

constexpr float kFadeTime = 0.1f;
constexpr std::uint8_t kShownOpacity = 60;
// Flat and faint, so a resting piece lies on the scene rather than floats over it.
constexpr std::uint8_t kRestingOpacity = 40;
// Not 0, so the picture stays a live part of the object for the next showShadow.
constexpr std::uint8_t kHiddenOpacity = 1;
constexpr int kFadeTag = 0x5AD0;

}  // namespace

KOVAS_TouchObjectShadow* KOVAS_TouchObjectShadow::create(const std::string& file) {
    auto* object = new KOVAS_TouchObjectShadow();
    const bool ok = object->initWithFile(file);
    if (ok) object->setScale(1.f);
    return engine::core::autoreleasedOrNull(object, ok);
}

KOVAS_TouchObjectShadow* KOVAS_TouchObjectShadow::createWithSpriteFrameName(
    const std::string& frameName) {
    auto* object = new KOVAS_TouchObjectShadow();
    return engine::core::autoreleasedOrNull(object, object->initWithFrameName(frameName));
}

bool KOVAS_TouchObjectShadow::initWithFrameName(const std::string& frameName) {
    auto* frame = engine::render::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!initWithSpriteFrame(frame)) return false;
    setfilename(frameName);
    setScale(1.f);
    return true;
}

void KOVAS_TouchObjectShadow::showShadow() {
    shadowShown = true;
    fadeShadowTo(kShownOpacity);
}

void KOVAS_TouchObjectShadow::hideShadow() {
    if (!shadowShown) return;
    shadowShown = false;
    fadeShadowTo(restingShadow ? kRestingOpacity : kHiddenOpacity);
}

void KOVAS_TouchObjectShadow::setRestingShadow(bool on) {
    restingShadow = on;
    // A loose piece fades away while another is dragged: its shadow must go with it.
    setCascadeOpacityEnabled(on);
    if (!shadowShown) fadeShadowTo(on ? kRestingOpacity : kHiddenOpacity);
}

void KOVAS_TouchObjectShadow::fadeShadowTo(std::uint8_t opacity) {
    if (!Shadow) {
        // Nothing to hide before the shadow was ever wanted.
        if (opacity != kHiddenOpacity) buildShadow(opacity);
        return;
    }
    Shadow->stopActionByTag(kFadeTag);
    engine::actions::Action* fade =
        ActionEase::create(FadeTo::create(kFadeTime, opacity), EaseCurve::inOut(2.f));
    fade->setTag(kFadeTag);
    Shadow->runAction(fade);
}

bool KOVAS_TouchObjectShadow::buildShadow(std::uint8_t opacity) {
    Shadow = engine::scene::Sprite::create(getfilename());
    if (!Shadow) return false;
    // Both components from the height, so the shadow lies as far right as it lies down.
    const float h = getContentSize().height;
    shadowOffset = {0.02f * h, -0.02f * h};
    Shadow->setAnchorPoint({0.f, 0.f});
    Shadow->setPosition(shadowOffset);
    Shadow->setOpacity(0);
    addChild(Shadow.get(), -1);
    Shadow->runAction(engine::actions::TintTo::create(kFadeTime, 20, 20, 20));
    engine::actions::Action* fade = FadeTo::create(kFadeTime, opacity);
    fade->setTag(kFadeTag);
    Shadow->runAction(fade);
    return true;
}

}  // namespace kovas

// Button feedback: click sounds, the pressed and resting looks, captions, switch and radio
// modes.
#include "KOVAS/widgets/KOVAS_Button.h"

#include <algorithm>

#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/TintBy.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

namespace kovas {

using engine::actions::ActionEase;
using engine::actions::EaseCurve;
using engine::actions::ScaleTo;
using engine::actions::TintBy;

namespace {

// Turns touches into sound and look. A press shows either as a second picture swapped in or as an
// action run on the button itself; showPressedLook and showRestingLook pick between the two for
// the touch hooks and setSwitchState. The scaling looks start from and return to restingScale,
// which onEnter records. In switch mode a press changes the look and SwitchState carries it to the
// next press, while release and cancel leave it alone.
constexpr float kPressTime = 0.05f;
constexpr float kReleaseTime = 0.1f;
constexpr float kElasticPeriod = 0.3f;
// Taken off each colour channel on press and added back on release, so the two cancel: 255 goes to
// 155 and back to 255.
constexpr std::int16_t kDarken = 100;

}  // namespace

KOVAS_Button* KOVAS_Button::create(const std::string& file) {
    return create(file, "", "");
}

// An empty `sound` does not silence the button: the press then plays kPressSound and the release
// kReleaseSound. NoSound is what mutes it.
KOVAS_Button* KOVAS_Button::create(const std::string& file, const std::string& pressedFile,
                                   const std::string& sound) {
    return initialised(new KOVAS_Button(), false, file, pressedFile, sound);
}

KOVAS_Button* KOVAS_Button::createWithSpriteFrameName(const std::string& frame) {
    return createWithSpriteFrameName(frame, "", "");
}

KOVAS_Button* KOVAS_Button::createWithSpriteFrameName(const std::string& frame,
                                                      const std::string& pressedFrame,
                                                      const std::string& sound) {
    return initialised(new KOVAS_Button(), true, frame, pressedFrame, sound);
}

bool KOVAS_Button::init(const std::string& file, const std::string& pressedFile,
                        const std::string& sound) {
    if (!initWithFile(file)) return false;
    SoundTap = sound;
    if (!pressedFile.empty()) adoptPressedSprite(engine::scene::Sprite::create(pressedFile));
    return true;
}

bool KOVAS_Button::initWithSpritesFrameName(const std::string& frame,
                                            const std::string& pressedFrame,
                                            const std::string& sound) {
    auto& frames = engine::render::SpriteFrameCache::getInstance();
    if (!initWithSpriteFrame(frames.getSpriteFrameByName(frame))) return false;
    setfilename(frame);
    SoundTap = sound;
    if (!pressedFrame.empty())
        adoptPressedSprite(engine::scene::Sprite::createWithSpriteFrameName(pressedFrame));
    return true;
}

void KOVAS_Button::adoptPressedSprite(engine::scene::Sprite* sprite) {
    // A missing pressed picture leaves the button without one, as if none had been asked for.
    if (!sprite) return;
    pressedSprite = sprite;
    // Anchor and position both at the corner make the pressed picture start exactly where the
    // button's own does.
    pressedSprite->setAnchorPoint({0.f, 0.f});
    pressedSprite->setPosition(0.f, 0.f);
    pressedSprite->setVisible(false);
    addChild(pressedSprite);
}

void KOVAS_Button::onEnter() {
    // A scale set between creation and entry counts as the full size. One set later is not
    // noticed, and the next scaling release brings back the recorded one.
    restingScale = {getScaleX(), getScaleY()};
    KOVAS_TouchObject::onEnter();
}

// --- Looks -------------------------------------------------------------------------------------

void KOVAS_Button::choosePercScale() {
    const engine::core::Size& size = getContentSize();
    // The content size is unscaled, hence the factor. In a window 1000 wide the limit is 250: a
    // 300 x 100 button at scale 1 gives 300 and shrinks to 0.985, at scale 0.8 it gives 240 and
    // shrinks to 0.95.
    const float longer = std::max(size.width, size.height);
    const float scale = std::max(restingScale.x, restingScale.y);
    const float quarterWindow = 0.25f * engine::scene::Director::getInstance().getWinSize().width;
    // A big button shrinks only slightly, or it would seem to jump.
    PercScale = longer * scale > quarterWindow ? 0.985f : 0.95f;
}

// Scale targets come from restingScale, not from the current scale, so quick presses never add up:
// with 0.8 at rest and PercScale 0.95 the press goes to 0.76 and the release to 0.8, even from
// halfway.
engine::actions::Action* KOVAS_Button::lookAction(bool pressed) const {
    const float sx = pressed ? restingScale.x * PercScale : restingScale.x;
    const float sy = pressed ? restingScale.y * PercScale : restingScale.y;
    const std::int16_t tint = pressed ? -kDarken : kDarken;
    switch (Effect) {
        case kPressEffectDarken:
            return TintBy::create(kPressTime, tint, tint, tint);
        case kPressEffectShrink:
            return ScaleTo::create(pressed ? kPressTime : kReleaseTime, sx, sy);
        case kPressEffectElastic:
            return ActionEase::create(ScaleTo::create(kReleaseTime, sx, sy),
                                      EaseCurve::elasticOut(kElasticPeriod));
        default:
            return nullptr;
    }
}

void KOVAS_Button::runLookAction(engine::actions::Action* action) {
    if (!action) return;
    // The tag lets the next look stop this one, and lets eventPressedInternal see that it is still
    // running.
    action->setTag(kPressAnimationTag);
    runAction(action);
}

void KOVAS_Button::animPressed() {
    stopActionByTag(kPressAnimationTag);
    // Must come before lookAction, which reads PercScale for the target size.
    if (Effect == kPressEffectShrink || Effect == kPressEffectElastic) choosePercScale();
    runLookAction(lookAction(true));
}

void KOVAS_Button::animReleased() {
    stopActionByTag(kPressAnimationTag);
    runLookAction(lookAction(false));
}

void KOVAS_Button::showPressedLook() {
    if (pressedSprite) {
        pressedSprite->setVisible(true);
        // Opacity does not cascade, so the pressed picture and the caption stay visible.
        setOpacity(0);
    } else {
        animPressed();
    }
}

void KOVAS_Button::showRestingLook() {
    if (pressedSprite) {
        pressedSprite->setVisible(false);
        setOpacity(255);
    } else {
        animReleased();
    }
}

// --- Touch hooks -------------------------------------------------------------------------------

void KOVAS_Button::eventPressedInternal(Touch*) {
    // The previous press or release is still animating: the callback has fired already, but
    // a second click and look on top would stutter.
    if (getActionByTag(kPressAnimationTag)) return;
    if (!NoSound)
        KOVAS_AudioEngine::sharedInstance()->playEffect(SoundTap.empty() ? kPressSound : SoundTap);
    if (!SwitchModality) {
        showPressedLook();
        return;
    }
    if (RadioButtons.empty()) {
        if (SwitchState)
            showRestingLook();
        else
            showPressedLook();
        // For a lone switch, true means the pressed look is showing. The look above is chosen from
        // the old value, so the flip comes last.
        SwitchState = !SwitchState;
        return;
    }
    // Radio group: the pressed member is the one in the resting look.
    if (!SwitchState) return;
    showRestingLook();
    SwitchState = false;
    // With A selected in a group of A, B and C, A holds false and the others true. Pressing B sets
    // B to false and A to true, and skips C. New buttons all hold false, so the unselected ones
    // need setSwitchState(true) first, or every press returns early. Each member needs its own
    // list, as only the pressed one's is read.
    for (KOVAS_Button* member : RadioButtons) {
        if (member == this || member->SwitchState) continue;
        if (member->SwitchModality) member->showPressedLook();
        member->SwitchState = true;
    }
}

void KOVAS_Button::eventReleasedInternal(Touch*) {
    // The release sound belongs to the standard pair; a button with its own SoundTap is heard on
    // the press alone.
    if (!NoSound && SoundTap.empty())
        KOVAS_AudioEngine::sharedInstance()->playEffect(kReleaseSound);
    if (!SwitchModality) showRestingLook();
}

void KOVAS_Button::eventCancelledInternal(Touch*) {
    if (!SwitchModality) showRestingLook();
}

bool KOVAS_Button::isCutPress(Touch* touch) const {
    return !getPropagateEvent() && touch->getID() == getCurrTouchId();
}

void KOVAS_Button::onTouchEnded(Touch* touch) {
    // Asked before the base handler runs, so the answer describes the press as it stood, whatever
    // that handler changes.
    const bool cut = isCutPress(touch);
    KOVAS_TouchObject::onTouchEnded(touch);
    if (cut && !SwitchModality) showRestingLook();
}

void KOVAS_Button::onTouchCancelled(Touch* touch) {
    const bool cut = isCutPress(touch);
    KOVAS_TouchObject::onTouchCancelled(touch);
    if (cut && !SwitchModality) showRestingLook();
}

void KOVAS_Button::setSwitchState(bool state) {
    // Repeating a look is not harmless: the darkening is relative, so a second one would tint the
    // button again. Other members of a radio group are not updated from here.
    if (state == SwitchState) return;
    if (SwitchModality) {
        if (state)
            showPressedLook();
        else
            showRestingLook();
    }
    SwitchState = state;
}

// --- Caption -----------------------------------------------------------------------------------

void KOVAS_Button::setText(KOVAS_LabelTTF* label, HAlign alignment) {
    if (!label) return;
    removeChildByTag(kLabelTag);
    const engine::core::Size& size = getContentSize();
    const float y = size.height * 0.5f + label->getVerticalOffset();
    // On a button 198 wide, x is 110 for Left, 99 for Center and 90 for Right.
    switch (alignment) {
        case HAlign::Left:
            label->setPosition(size.width / 1.8f, y);
            break;
        case HAlign::Center:
            label->setPosition(size.width * 0.5f, y);
            break;
        case HAlign::Right:
            label->setPosition(size.width / 2.2f, y);
            break;
    }
    label->setTag(kLabelTag);
    label->toUpper();
    label->enableShadow({0, 0, 0, 100}, {-2, -2});
    addChild(label, 1);
}

void KOVAS_Button::setText(KOVAS_LabelTTF* label) {
    setText(label, HAlign::Center);
}

void KOVAS_Button::setText(const std::string& text, const _csFont& font, float size,
                           HAlign alignment) {
    KOVAS_LabelTTF* label = KOVAS_LabelTTF::create(
        text, font, size, true, {getContentSize().width * 0.94f, 0.f}, alignment);
    // The old caption is still in place here, since it is removed only once a new label exists.
    if (!label) return;
    label->setTextColor({LabelColor.r, LabelColor.g, LabelColor.b, 255});
    setText(label, alignment);
}

void KOVAS_Button::setText(const std::string& text, const _csFont& font, float size) {
    setText(text, font, size, HAlign::Center);
}

void KOVAS_Button::setLabelColor(const engine::core::Color3B& color) {
    LabelColor = color;
    // The cast gives null when there is no caption yet; the stored colour then serves the next
    // caption made from a string. A ready-made label keeps its own colour until this is called.
    if (auto* label = dynamic_cast<KOVAS_LabelTTF*>(getChildByTag(kLabelTag)))
        label->setTextColor({color.r, color.g, color.b, 255});
}

}  // namespace kovas

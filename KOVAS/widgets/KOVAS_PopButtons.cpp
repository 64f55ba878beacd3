// The chooser's buttons, their row layout and the pop-out and fold-in animations.
#include "KOVAS/widgets/KOVAS_PopButtons.h"

#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"

namespace kovas {

namespace {

using engine::actions::ActionEase;
using engine::actions::EaseCurve;

// Builds paired buttons for each choice and runs the row as a small two-state menu. Pop button k
// and shown button k sit at the same index of two parallel lists, and that index is what turns a
// tapped alternative into the picture to show. Shown buttons are stacked on one spot and differ
// only by opacity, while pop buttons wait at scale 0. A tap on the shown button toggles the row; a
// tap on an alternative switches the choice, then folds. Tagged scale actions on the pop buttons
// double as the busy flag that makes show, hide and pop taps refuse.
constexpr std::string_view kLogTag = "KOVAS_PopButtons";

// Building a std::string from a null pointer is undefined, so a null picture name becomes an empty
// one before it reaches the button or the log text.
std::string orEmpty(const char* name) {
    return name ? name : "";
}

// The framework button both halves of an alternative are made of: centred, silent (the menu
// plays its own sound), released into `handler`.
KOVAS_Button* makeButton(const char* normal, const char* pressed, int tag,
                         engine::core::Ref* target, KOVAS_SenderMethod handler) {
    KOVAS_Button* button = KOVAS_Button::create(orEmpty(normal), orEmpty(pressed), "");
    if (!button) return nullptr;
    button->setAnchorPoint({0.5f, 0.5f});
    button->setTag(tag);
    button->setNoSound(true);
    button->setSelectorRelease(target, handler);
    return button;
}

}  // namespace

KOVAS_PopButtons* KOVAS_PopButtons::create() {
    auto* menu = new KOVAS_PopButtons();
    return engine::core::autoreleasedOrNull(menu, menu->init());
}

KOVAS_PopButtons::~KOVAS_PopButtons() = default;

// Both halves are made before either is stored, so a failure adds neither and the two lists keep
// matching indices. The halves share the tag, which lets the owner identify the choice from the
// button a callback passes. No layout happens here: positions come from onEnter() or
// setDirection().
void KOVAS_PopButtons::addButton(const char* activeNormal, const char* activePressed,
                                 const char* popNormal, const char* popPressed,
                                 const char* /*disabled*/, int tag) {
    KOVAS_Button* pop = makeButton(popNormal, popPressed, tag, this,
                                   KOVAS_selector(&KOVAS_PopButtons::onBtnPopClick));
    KOVAS_Button* shown = makeButton(activeNormal, activePressed, tag, this,
                                     KOVAS_selector(&KOVAS_PopButtons::onBtnActiveClick));
    if (!pop || !shown) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, kLogTag,
                                 "choice " + std::to_string(tag) + " left out: " +
                                     orEmpty(pop ? activeNormal : popNormal) + " is missing");
        return;
    }
    // Darkened when pressed: a shrink would scale it back to the 0 it entered the stage with.
    pop->setEffect(kPressEffectDarken);
    pop->setScale(0.f);
    shown->setOpacity(0);
    // The first choice added becomes the current one, and its picture fixes the menu's content
    // size, whose middle is the origin of the row. Later choices stay at opacity 0 until they are
    // picked.
    if (!activeButton) {
        activeButton = shown;
        shown->setOpacity(255);
        setContentSize(shown->getContentSize());
    }
    popButtons.push_back(pop);
    activeButtons.push_back(shown);
    addChild(shown);
    addChild(pop);
}

void KOVAS_PopButtons::addButton(const char* normal, const char* pressed, const char* disabled,
                                 int tag) {
    addButton(normal, pressed, normal, pressed, disabled, tag);
}

void KOVAS_PopButtons::setDirection(KOVAS_CardinalDirection newDirection) {
    direction = newDirection;
    setupButtonPosition();
}

// Holds one listener; a second call replaces the first.
void KOVAS_PopButtons::setSelectorChangeActiveButton(engine::core::Ref* target,
                                                     KOVAS_SenderMethod method) {
    changeActiveButtonCallback = {target, method};
}

void KOVAS_PopButtons::setSelectorMenuDisplayed(engine::core::Ref* target,
                                                KOVAS_SenderMethod method) {
    menuDisplayedCallback = {target, method};
}

void KOVAS_PopButtons::setSelectorMenuHidden(engine::core::Ref* target, KOVAS_SenderMethod method) {
    menuHiddenCallback = {target, method};
}

void KOVAS_PopButtons::onEnter() {
    Node::onEnter();
    setupButtonPosition();
}

// Offsets add up from button to button, so list order is row order. With North, a 100 high shown
// button and 2 percent padding, the gap is 2 and the alternatives sit 102, 204, 306 above the
// centre.
void KOVAS_PopButtons::setupButtonPosition() {
    if (!activeButton) return;
    const engine::core::Size box = activeButton->getBoundingBox().size;
    const bool across =
        direction == KOVAS_CardinalDirection_West || direction == KOVAS_CardinalDirection_East;
    const float gap = padding / 100.f * (across ? box.width : box.height);
    const engine::core::Size& content = getContentSize();
    const engine::core::Vec2 centre(content.width / 2.f, content.height / 2.f);
    float x = 0.f, y = 0.f;
    for (KOVAS_Button* pop : popButtons) {
        switch (direction) {
            case KOVAS_CardinalDirection_North:
                y += box.height + gap;
                break;
            case KOVAS_CardinalDirection_South:
                // Neighbours overlap by the gap going down.
                y += -box.height + gap;
                break;
            case KOVAS_CardinalDirection_West:
                x -= box.width + gap;
                break;
            case KOVAS_CardinalDirection_East:
                x += box.width + gap;
                break;
        }
        pop->setPosition(centre.x + x, centre.y + y);
    }
    for (KOVAS_Button* shown : activeButtons)
        shown->setPosition(centre);
}

// The delay is part of the tagged sequence, so a button still waiting for its turn counts as
// moving too.
bool KOVAS_PopButtons::isAnitionRunning() const {
    for (KOVAS_Button* pop : popButtons)
        if (pop->getActionByTag(kAnimationTag)) return true;
    return false;
}

// Enabled is checked only here; direct calls to showPopButtons() and hidePopButtons() work
// regardless of it.
void KOVAS_PopButtons::onBtnActiveClick(engine::core::Ref* /*sender*/) {
    if (!Enabled) return;
    if (MenuVisible)
        hidePopButtons();
    else
        showPopButtons();
}

bool KOVAS_PopButtons::showPopButtons() {
    if (isAnitionRunning()) return false;
    // Fired before the flag changes, so a listener asking getMenuVisible() still gets the old
    // value.
    menuDisplayedCallback.fire(activeButton);
    MenuVisible = true;
    float delay = 0.f;
    for (KOVAS_Button* pop : popButtons) {
        auto* popOut = engine::actions::Sequence::create(
            {engine::actions::DelayTime::create(delay),
             engine::actions::CallFunc::create([this] { playEffect(); }),
             ActionEase::create(engine::actions::ScaleTo::create(kPopOutSeconds, 1.f),
                                EaseCurve::elasticOut(kElasticPeriod))});
        popOut->setTag(kAnimationTag);
        pop->runAction(popOut);
        // Each button starts 0.1 s after the one before: with four, the last starts at 0.3 s and
        // the row is busy for about 0.6 s.
        delay += kPopOutStagger;
    }
    return true;
}

bool KOVAS_PopButtons::hidePopButtons() {
    if (isAnitionRunning()) return false;
    menuHiddenCallback.fire(activeButton);
    MenuVisible = false;
    // All buttons fold together, so one sound is played for the whole row instead of one per
    // button.
    for (KOVAS_Button* pop : popButtons) {
        auto* fold = ActionEase::create(engine::actions::ScaleTo::create(kFoldSeconds, 0.f),
                                        EaseCurve::elasticIn(kElasticPeriod));
        fold->setTag(kAnimationTag);
        pop->runAction(fold);
    }
    playEffect();
    return true;
}

// Returns false both for a button that is not in the row and for the choice already current, so
// neither starts a fade. The fades carry no animation tag and therefore do not block the row.
bool KOVAS_PopButtons::setActiveButton(KOVAS_Button* popButton) {
    for (std::size_t k = 0; k < popButtons.size(); ++k) {
        if (popButtons[k] != popButton) continue;
        KOVAS_Button* chosen = activeButtons[k];
        if (chosen == activeButton) return false;
        chosen->runAction(engine::actions::FadeIn::create(kCrossFadeSeconds));
        activeButton->runAction(engine::actions::FadeOut::create(kCrossFadeSeconds));
        activeButton = chosen;
        return true;
    }
    return false;
}

void KOVAS_PopButtons::onBtnPopClick(engine::core::Ref* sender) {
    // Checked before the choice changes; otherwise the choice could switch while hidePopButtons()
    // refused to fold the row.
    if (isAnitionRunning()) return;
    // A sender that is not a button casts to null, matches nothing and only folds the row, as does
    // tapping the current choice.
    if (setActiveButton(dynamic_cast<KOVAS_Button*>(sender)))
        changeActiveButtonCallback.fire(activeButton);
    hidePopButtons();
}

void KOVAS_PopButtons::playEffect() {
    KOVAS_Services::get().effect(kPopSound);
}

}  // namespace kovas

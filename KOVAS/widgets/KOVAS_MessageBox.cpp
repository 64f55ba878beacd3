// Layout of the message box, its drop-in and drop-out, the answers, the Back key and the
// timed close with its second message.
#include "KOVAS/widgets/KOVAS_MessageBox.h"

#include "KOVAS/pages/KOVAS_ModalLayers.h"
#include "KOVAS/platform/KOVAS_Notifications.h"
#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Sprite.h"

namespace kovas {

namespace {

using engine::actions::ActionEase;
using engine::actions::EaseCurve;
using engine::actions::MoveTo;
using engine::actions::Sequence;

constexpr const char* kBackdropPicture = "ui_bckgrayalpha.png";
constexpr const char* kNoticePicture = "popupmessage.png";
constexpr const char* kBoing = "boing.mp3";
constexpr float kNoticeWidthPercent = 40.f;
constexpr float kFontSize = 36.f;
// The auto-close wait, found by it when the box closes another way first.
constexpr int kAutoCloseTag = 8417;
constexpr int kTimeoutExtraSeconds = 4;
constexpr float kTimeoutDip = 48.f;

void boing() {
    KOVAS_AudioEngine::sharedInstance()->playEffect(kBoing);
}

}  // namespace

KOVAS_MessageBox* KOVAS_MessageBox::create(const std::string& text,
                                           const std::string& backgroundPicture,
                                           float panelWidthPercent, const std::string& yesPicture,
                                           const std::string& noPicture, float textXPercent,
                                           float textYPercent) {
    auto* box = new KOVAS_MessageBox();
    return engine::core::autoreleasedOrNull(
        box, box->initWithText(text, backgroundPicture, panelWidthPercent, yesPicture, noPicture,
                               textXPercent, textYPercent));
}

KOVAS_MessageBox* KOVAS_MessageBox::create(const std::string& text,
                                           const std::string& backgroundPicture,
                                           float panelWidthPercent, const std::string& yesPicture,
                                           const std::string& noPicture) {
    return create(text, backgroundPicture, panelWidthPercent, yesPicture, noPicture, 50.f, 50.f);
}

KOVAS_MessageBox* KOVAS_MessageBox::create(const std::string& text,
                                           const std::string& backgroundPicture,
                                           float panelWidthPercent) {
    return create(text, backgroundPicture, panelWidthPercent, "", "", 50.f, 50.f);
}

KOVAS_MessageBox* KOVAS_MessageBox::create(const std::string& text,
                                           const std::string& backgroundPicture,
                                           float panelWidthPercent, float textXPercent,
                                           float textYPercent) {
    return create(text, backgroundPicture, panelWidthPercent, "", "", textXPercent, textYPercent);
}

// A request of 1 second or more gives a timed box without buttons; zero or a negative number gives
// an untimed box with OK. The close selector is set for both, the timeout selector only for the
// timed one.
KOVAS_Layer* KOVAS_MessageBox::createForRequest(const KOVAS_MessageBoxRequest& request) {
    KOVAS_MessageBox* box = nullptr;
    if (request.autoCloseSeconds >= 1) {
        box = create(request.text, kNoticePicture, kNoticeWidthPercent);
        if (!box) return nullptr;
        // An empty label must stay nullopt, because closeTimeout takes nullopt as "close now". An
        // empty string inside the optional would show a blank second message instead.
        std::optional<std::string> label;
        if (!request.autoCloseLabel.empty()) label = request.autoCloseLabel;
        // autoClose arrives as okAfterTimeout, so it has an effect only when there is a second
        // message to put the OK button under.
        box->setAutoCloseDelay(request.autoCloseSeconds, label, request.autoClose);
        box->setTimeoutSelector(request.owner,
                                KOVAS_selector(&KOVAS_Layer::eventTimeoutMessageBox));
    } else {
        box = create(request.text, kNoticePicture, kNoticeWidthPercent, kOkPicture, "");
        if (!box) return nullptr;
    }
    box->setClosePanelNeeded(request.closePanelNeeded);
    box->setClosePanelSelector(request.owner, KOVAS_selector(&KOVAS_Layer::eventCloseMessageBox));
    return box;
}

// The order matters: the text is measured against the picture's natural width, the panel grows to
// hold it, the buttons grow it further, and only then is the whole scaled to the window. A missing
// panel picture or label font fails the box; a missing backdrop or button picture just leaves that
// part out.
bool KOVAS_MessageBox::initWithText(const std::string& message, const std::string& background,
                                    float widthPercent, const std::string& yes,
                                    const std::string& no, float textX, float textY) {
    if (!KOVAS_Layer::init()) return false;
    enableSingleTouch(PRIORITY_SCENE_GRAPH);
    setTag(kTag);
    ManageKeyBack = false;
    ClosePanelNeeded = false;
    timeoutMessage.reset();
    text = message;
    backgroundPicture = background;
    yesPicture = yes;
    noPicture = no;
    panelWidthPercent = widthPercent;
    textXPercent = textX;
    textYPercent = textY;
    const float W = screenSize.width, H = screenSize.height;
    setContentSize({W, H});

    // Shown at once: the box is there the moment it is added, only the panel moves.
    if (auto* backdrop = engine::scene::Sprite::create(kBackdropPicture)) {
        const engine::core::Size picture = backdrop->getContentSize();
        // The two axes are scaled separately to fill the window, so the picture's proportions are
        // not kept.
        backdrop->setScale(W / picture.width, H / picture.height);
        backdrop->setPosition(screenMiddle);
        addChild(backdrop);
    }

    panel = engine::scene::NineSliceSprite::create(backgroundPicture);
    if (!panel) return false;
    const engine::core::Size natural = panel->getOriginalSize();
    // Wrapped at 90 % of the picture's width with a free height, so the label's content height
    // afterwards tells how much room the text needs.
    label = KOVAS_LabelTTF::create(text, _csFont::title(), kFontSize, true,
                                   {0.9f * natural.width, 0.f}, KOVAS_LabelTTF::HAlign::Center);
    if (!label) return false;
    label->setTextColor({255, 255, 255, 255});
    // The picture is taken to have room for one line already, so only the height beyond the font
    // size is added: a text 108 high makes the panel 72 higher.
    applyPanelSize({natural.width, natural.height + label->getContentSize().height - kFontSize});
    placeLabel();
    panel->addChild(label);

    if (!yesPicture.empty()) {
        if (KOVAS_Button* yesButton = KOVAS_Button::create(yesPicture)) {
            // The yes button is first placed in the centre, and it stays there if the no button
            // cannot be created.
            const float rowY = addYesButton(yesButton);
            if (!noPicture.empty()) {
                if (KOVAS_Button* noButton = KOVAS_Button::create(noPicture)) {
                    // 0.28 and 0.72 lie equally far from the middle: on a panel 500 wide the
                    // buttons sit at 140 and 360.
                    noButton->setPosition(panelSize.width * 0.28f, rowY);
                    noButton->setSelectorRelease(this,
                                                 KOVAS_selector(&KOVAS_MessageBox::onBtnNoClick));
                    panel->addChild(noButton);
                    yesButton->setPositionX(panelSize.width * 0.72f);
                }
            }
        }
    }

    shownPosition = screenMiddle;
    // A whole window height below the bottom edge, the start of the drop-in and the end of the
    // drop-out.
    hiddenPosition = {screenMiddle.x, -H};
    // One factor for both axes, worked out from the width: a panel 500 wide at 40 % of a window
    // 1000 wide gets 0.8. Sizes and positions inside the panel stay in its own unscaled units.
    panel->setScale(W / panelSize.width * panelWidthPercent / 100.f);
    addChild(panel);
    return true;
}

// Keeps panelSize and the sprite in step, since all placing of label and buttons reads panelSize.
// Children do not follow a change of size, so they have to be placed again after it.
void KOVAS_MessageBox::applyPanelSize(const engine::core::Size& size) {
    panelSize = size;
    panel->setPreferredSize(size);
}

void KOVAS_MessageBox::placeLabel() {
    label->setPosition(panelSize.width * textXPercent / 100.f,
                       panelSize.height * textYPercent / 100.f + label->getVerticalOffset());
}

// Keeps text, a gap of 36 and the button together as one block centred on the textYPercent point.
// With a panel 300 high, a button of 80, a text of 36, 50 % and no font offset, the panel becomes
// 380, the label goes to 190 + 40 + 18 = 248 and the button to 248 - 18 - 40 - 36 = 154.
float KOVAS_MessageBox::addYesButton(KOVAS_Button* button) {
    const float yh = button->getContentSize().height;
    const float lh = label->getContentSize().height;
    // Has to come before the label's position is worked out, which uses the grown height.
    applyPanelSize({panelSize.width, panelSize.height + yh});
    const float labelY =
        panelSize.height * textYPercent / 100.f + yh * 0.5f + 18.f + label->getVerticalOffset();
    label->setPositionY(labelY);
    const float rowY = labelY - lh * 0.5f - yh * 0.5f - 36.f;
    button->setPosition(panelSize.width * 0.5f, rowY);
    button->setSelectorRelease(this, KOVAS_selector(&KOVAS_MessageBox::onBtnYesClick));
    panel->addChild(button);
    yesButton = button;
    return rowY;
}

// --- Callbacks ---------------------------------------------------------------------------------

void KOVAS_MessageBox::setYesButtonPressedSelector(engine::core::Ref* target,
                                                   KOVAS_SenderMethod method) {
    yesCallback = {target, method};
}

void KOVAS_MessageBox::setNoButtonPressedSelector(engine::core::Ref* target,
                                                  KOVAS_SenderMethod method) {
    noCallback = {target, method};
}

void KOVAS_MessageBox::setTimeoutSelector(engine::core::Ref* target, KOVAS_SenderMethod method) {
    timeoutCallback = {target, method};
}

void KOVAS_MessageBox::setClosePanelSelector(engine::core::Ref* target, KOVAS_SenderMethod method) {
    closePanelCallback = {target, method};
}

// The answer is reported before the close begins, so the target still finds the box with
// isClosing() false. If the target closes the box itself, the second close below does nothing.
void KOVAS_MessageBox::onBtnYesClick(engine::core::Ref*) {
    if (closing) return;
    yesCallback.fire(this);
    runCloseAnimationAndRemove();
}

// The Back key ends here too, with a null sender and even when the box has no such button, so the
// sender must not be used.
void KOVAS_MessageBox::onBtnNoClick(engine::core::Ref*) {
    if (closing) return;
    noCallback.fire(this);
    runCloseAnimationAndRemove();
}

// --- Stage -------------------------------------------------------------------------------------

void KOVAS_MessageBox::onEnter() {
    KOVAS_Layer::onEnter();
    runAnimationOnEnter();
    setKeyBackButtonEnabled(true);
    // A parent that is not a KOVAS_Layer has no Back key to give up and is left alone.
    if (auto* below = dynamic_cast<KOVAS_Layer*>(getParent()))
        below->setKeyBackButtonEnabled(false);
    engine::core::NotificationCenter::getInstance().postNotification(kNotifyDisablePropagateEvent);
}

void KOVAS_MessageBox::onExit() {
    setKeyBackButtonEnabled(false);
    auto* below = dynamic_cast<KOVAS_Layer*>(getParent());
    // With two modals on one layer, the first to leave must not hand the key back while the other
    // still shows. The parent is looked up before the base class leaves the stage.
    if (below && !otherModalShownOn(below, this)) below->setKeyBackButtonEnabled(true);
    KOVAS_Layer::onExit();
}

// Starts from the hidden position each time the box enters the stage, whatever position the panel
// had before.
void KOVAS_MessageBox::runAnimationOnEnter() {
    panel->setPosition(hiddenPosition);
    boing();
    panel->runAction(
        ActionEase::create(MoveTo::create(1.f, shownPosition), EaseCurve::elasticOut(0.4f)));
}

void KOVAS_MessageBox::onKeyReleased(int keyCode) {
    // While the panel moves the key is ignored, so an answer never lands mid-bounce.
    if (keyCode != engine::input::kKeyBack || !ManageKeyBack) return;
    if (panel->getNumberOfRunningActions() > 0) return;
    onBtnNoClick(nullptr);
}

void KOVAS_MessageBox::runCloseAnimationAndRemove() {
    // A pending auto-close would close a second time and call the owner twice.
    if (closing) return;
    // Set before any callback fires, so a target that calls back into the box from
    // closePanelCallback meets the guard above and cannot start a second close.
    closing = true;
    stopActionByTag(kAutoCloseTag);
    // The buttons stay visible while the panel drops, so they are disabled to take no more
    // presses.
    for (engine::scene::Node* child : panel->getChildren())
        if (auto* button = dynamic_cast<KOVAS_Button*>(child)) button->setEnabled(false);
    boing();
    constexpr float kDropOut = 0.3f;
    panel->runAction(
        ActionEase::create(MoveTo::create(kDropOut, hiddenPosition), EaseCurve::elasticIn(10.f)));
    // The box's own chain removes it, so the node being moved is never the one that goes.
    runAction(Sequence::create(
        {engine::actions::DelayTime::create(kDropOut), engine::actions::RemoveSelf::create()}));
    // Fires as the drop-out starts, after any yes or no callback. The box is still a child of its
    // parent for the next 0.3 seconds.
    closePanelCallback.fire(this);
}

// Only heights are compared; a rectangle beside the panel counts as covered too. In a window 1000
// high, with a panel 300 high in the middle and a rectangle from 450 to 550, the gap is 20 and the
// new middle is 550 + 20 + 150 = 720. The top edge then lies at 870, which fits.
void KOVAS_MessageBox::keepClearOf(const engine::core::Rect& world) {
    // Both corners are brought into the box's own space, where shownPosition is measured.
    const engine::core::Vec2 low = convertToNodeSpace(world.origin);
    const engine::core::Vec2 high = convertToNodeSpace({world.getMaxX(), world.getMaxY()});
    // The bounding box includes the panel's scale, which panelSize does not.
    const float half = panel->getBoundingBox().size.height * 0.5f;
    const float gap = screenSize.height * 0.02f;
    const auto covers = [&](float middle) {
        return middle - half < high.y + gap && middle + half > low.y - gap;
    };
    if (!covers(shownPosition.y)) return;
    const float above = high.y + gap + half, below = low.y - gap - half;
    if (above + half <= screenSize.height)
        shownPosition.y = above;
    else if (below - half >= 0.f)
        shownPosition.y = below;
    else
        return;  // no room on either side: the middle it stays
    // A closing panel keeps falling and a resting one is moved at once; only a panel still in
    // motion gets a new animation.
    if (closing || panel->getNumberOfRunningActions() == 0) {
        if (!closing) panel->setPosition(shownPosition);
        return;
    }
    // The old move would go on pulling towards the former place, so it is stopped first. The new
    // one starts from wherever the panel is now.
    panel->stopAllActions();
    panel->runAction(
        ActionEase::create(MoveTo::create(1.f, shownPosition), EaseCurve::elasticOut(0.4f)));
}

// --- Timed close -------------------------------------------------------------------------------

void KOVAS_MessageBox::setAutoCloseDelay(int seconds, const std::optional<std::string>& message,
                                         bool ok) {
    // Replaces what an earlier call left. Passing nullopt therefore makes the next timeout the
    // final one.
    timeoutMessage = message;
    okAfterTimeout = ok;
    // Only remembered here; closeTimeout creates the button from it when the second message
    // appears.
    if (ok) yesPicture = kOkPicture;
    auto* wait = Sequence::create({engine::actions::DelayTime::create(static_cast<float>(seconds)),
                                   engine::actions::CallFunc::create([this] { closeTimeout(); })});
    wait->setTag(kAutoCloseTag);
    runAction(wait);
}

// Without a second message this is an ordinary close. With one, the same box stays and is laid out
// again, and the timeout callback fires; it does not fire for a plain timed close.
void KOVAS_MessageBox::closeTimeout() {
    if (closing) return;
    if (!timeoutMessage) {
        runCloseAnimationAndRemove();
        return;
    }
    timeoutCallback.fire(this);
    boing();
    // A quick dip of 48 and a spring back to the shown position draw the eye to the new text.
    panel->runAction(Sequence::create(
        {MoveTo::create(0.1f, shownPosition + engine::core::Vec2(0.f, -kTimeoutDip)),
         ActionEase::create(MoveTo::create(0.8f, shownPosition), EaseCurve::elasticOut(0.4f))}));
    // The text has to change first, because the new panel height is taken from the label: half the
    // old height plus the text, so 300 with a text of 72 gives 222.
    setMessage(*timeoutMessage);
    applyPanelSize({panelSize.width, panelSize.height * 0.5f + label->getContentSize().height});
    placeLabel();
    if (okAfterTimeout) {
        // addYesButton enlarges the panel once more and moves the label placeLabel has just set.
        // No new wait is started, so the box then stays until it is answered or closed.
        if (KOVAS_Button* ok = KOVAS_Button::create(yesPicture)) addYesButton(ok);
    } else {
        // The message is dropped for this second wait, so its end closes the box instead of
        // showing the text again. A box set to 5 seconds is open for about 9.
        setAutoCloseDelay(kTimeoutExtraSeconds, std::nullopt, false);
    }
}

// The wrapping width stays, but the label's height may change with the text; closeTimeout sizes
// the panel again itself.
void KOVAS_MessageBox::setMessage(const std::string& message) {
    text = message;
    label->setString(message);
}

}  // namespace kovas

// The information panel's frame, its card actions (rating, the newsletter's e-mail entry and
// its answers, the sound switches, the maker's links), the Back key and the hidden debug
// switch.
#include "KOVAS/information/KOVAS_InfoLayer.h"

#include <cmath>

#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_BuildSettings.h"
#include "KOVAS/platform/KOVAS_Network.h"
#include "KOVAS/platform/KOVAS_Notifications.h"
#include "KOVAS/platform/KOVAS_NotifyResponse.h"
#include "KOVAS/promotion/KOVAS_AdvManager.h"
#include "KOVAS/promotion/KOVAS_PopupManager.h"
#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/widgets/KOVAS_CheckBox.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_LabelTTF.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"

namespace kovas {

namespace {

constexpr float kMusicVolume = 0.3f;
// The chosen number of pieces shows at its own colours, the other two greyed back.
constexpr engine::core::Color3B kChosenTone{255, 255, 255};
constexpr engine::core::Color3B kUnchosenTone{120, 120, 120};

engine::storage::SettingsStore& settings() {
    return engine::storage::SettingsStore::getInstance();
}

}  // namespace

// The result of init decides what the caller gets: a panel whose init fails is never handed out,
// and callers must expect null.
KOVAS_InfoLayer* KOVAS_InfoLayer::create() {
    auto* panel = new KOVAS_InfoLayer();
    return engine::core::autoreleasedOrNull(panel, panel->init());
}

// The observer added in init captures this panel's pointer, so it must go before the panel does;
// left in place, a later answer would call into freed memory. The destructor also runs for a panel
// whose init stopped before registering.
KOVAS_InfoLayer::~KOVAS_InfoLayer() {
    engine::core::NotificationCenter::getInstance().removeObserver(this, kNotifyResponseMessage);
}

// The steps build on one another. The background's drawn size gives the text sizes and the list's
// size, the list's width gives cardWidth, margin and gap, and the add... methods read all of
// these. A failing base panel or background picture ends it before anything is registered.
bool KOVAS_InfoLayer::init() {
    if (!KOVAS_PanelLayer::init()) return false;
    background = engine::scene::Sprite::create("info_bg.png");
    if (!background) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, "info", "info_bg.png");
        return false;
    }
    engine::core::NotificationCenter::getInstance().addObserver(
        this,
        [this](engine::core::Ref* payload) {
            // The message's payload is a plain Ref, so one of another type, or none, is ignored
            // here.
            if (auto* response = dynamic_cast<KOVAS_NotifyResponse*>(payload))
                onResponseNotified(response);
        },
        kNotifyResponseMessage);
    mailOpen = false;

    auto* panel = engine::scene::Node::create();
    panel->setContentSize(screenSize);
    panel->setAnchorPoint({0.5f, 0.5f});
    setPanelNode(panel);

    // The picture is fitted along the window's shorter side, to nine tenths of it. A 500 by 600
    // picture in a 1000 by 800 window is scaled by 800 * 0.9 / 600 = 1.2 and drawn 600 by 720.
    const engine::core::Size picture = background->getContentSize();
    background->setScale(screenSize.width > screenSize.height
                             ? screenSize.height * 0.9f / picture.height
                             : screenSize.width * 0.9f / picture.width);
    background->setPosition(screenMiddle);
    panel->addChild(background, 0);
    // Read after setScale, because the drawn size is wanted and not the picture's own. With a
    // drawn height of 720, textSize becomes 27.36 and titleSize 32.4.
    const engine::core::Size bg = background->getBoundingBox().size;
    textSize = bg.height * 38.f / 1000.f;
    titleSize = bg.height * 45.f / 1000.f;

    listView = engine::ui::ScrollView::create({bg.width * 0.86f, bg.height * 0.65f});
    listView->setDirection(engine::ui::ScrollView::Direction::Vertical);
    // This is the list's lower left corner: centred across the window, and a twentieth of the
    // background's height above its bottom edge. With a height of 720 in an 800 high window it is
    // 400 - 324 = 76, where the background starts at 40.
    listView->setPosition(screenSize.width * 0.5f - listView->getViewSize().width * 0.5f,
                          screenSize.height * 0.5f - bg.height * 0.45f);
    panel->addChild(listView, 1);
    cardWidth = listView->getViewSize().width;
    margin = cardWidth * 0.02f;
    gap = titleSize * 48.f / 100.f;

    // Has to come before the loop below, since cardButtons() returns just the buttons that exist
    // by then.
    addCards();
    // A finger that lands on a card's button can still scroll the list.
    for (KOVAS_TouchObject* button : cardButtons())
        button->setNotPassThrough(false);
    listView->setDelegate(this);
    addCloseButton();
    addMailEntry();
    KOVAS_Bridge::sharedBridge()->trackScreen("InfoLayer");
    return true;
}

// Tells the player about the missing connection itself, so a caller that gets false has nothing
// left to do but return. Both callers ask before they change any state.
bool KOVAS_InfoLayer::online() {
    if (KOVAS_Network::sharedInstance()->checkConnection()) return true;
    showMessageBox(KOVAS_LocalizedString("noconnessione", ""), kOfflineMessageSeconds, "", false,
                   false, 0);
    return false;
}

// --- Rating ----------------------------------------------------------------------------------

void KOVAS_InfoLayer::buttonReview(engine::core::Ref* /*sender*/) {
    if (!online()) return;
    KOVAS_Bridge* bridge = KOVAS_Bridge::sharedBridge();
    bridge->openReviewsPage();
    auto& s = settings();
    // Both values are stored as soon as the reviews page is asked for; whether a rating was left
    // is not known here. Rated at minute 1000, the next pop-up is set for minute 41320.
    s.setInt("MINUTES_NEXT_POPUP_VOTE",
             KOVAS_PopupManager::sharedInstance()->currentMinute() + kMinutesAfterRating);
    s.setBool("ISVOTED", true);
    s.flush();
    bridge->trackEvent("Vote", "InfoLayer", "Vote Click", 0);
}

// --- Sound switches --------------------------------------------------------------------------
// A switch's press callback runs before it flips, so it reads the state the player turned off.

void KOVAS_InfoLayer::switchEffettiSonoriChanged(engine::core::Ref* sender) {
    auto* box = dynamic_cast<KOVAS_CheckBox*>(sender);
    if (!box) return;
    // The key is the reverse of the switch: getChecked() still true means the effects are being
    // turned off, so true is stored as disabled. makeSettingsCard negates the key when it reads it
    // back.
    settings().setBool("SFX_DISABLED", box->getChecked());
    settings().flush();
}

void KOVAS_InfoLayer::switchMusicaChanged(engine::core::Ref* sender) {
    auto* box = dynamic_cast<KOVAS_CheckBox*>(sender);
    if (!box) return;
    const bool wasOn = box->getChecked();
    KOVAS_AudioEngine* audio = KOVAS_AudioEngine::sharedInstance();
    // True here means this press turns the music off. The same value then goes into
    // MUSIC_DISABLED, so the sound heard now and the switch drawn the next time agree.
    if (wasOn) {
        audio->stopBackgroundMusic();
    } else {
        audio->playBackgroundMusic("maintheme.mp3", true);
        audio->setBackgroundMusicVolume(kMusicVolume);
    }
    settings().setBool("MUSIC_DISABLED", wasOn);
    settings().flush();
}

// --- Pieces ----------------------------------------------------------------------------------

void KOVAS_InfoLayer::pieceChoiceChanged(engine::core::Ref* sender) {
    // Relies on pieceButtons[k] standing for kChoices[k], the order addPiecesLine builds. A sender
    // that is not in the list changes nothing.
    for (std::size_t k = 0; k < pieceButtons.size(); ++k)
        if (pieceButtons[k] == sender) {
            KOVAS_PieceCount::store(KOVAS_PieceCount::kChoices[k]);
            showPieceChoice(KOVAS_PieceCount::kChoices[k]);
        }
}

void KOVAS_InfoLayer::showPieceChoice(KOVAS_PieceCount::Choice choice) {
    for (std::size_t k = 0; k < pieceButtons.size(); ++k) {
        const bool chosen = KOVAS_PieceCount::kChoices[k] == choice;
        pieceButtons[k]->setColor(chosen ? kChosenTone : kUnchosenTone);
    }
}

// --- Newsletter ------------------------------------------------------------------------------

std::vector<KOVAS_TouchObject*> KOVAS_InfoLayer::cardButtons() const {
    // The close button is left out on purpose of this list's use: setCardButtonsEnabled(false)
    // must not lock the player in while the e-mail entry is open.
    std::vector<KOVAS_TouchObject*> buttons;
    for (KOVAS_TouchObject* button : std::initializer_list<KOVAS_TouchObject*>{
             rateButton, signUpButton, effectsSwitch, musicSwitch, instagramButton, facebookButton,
             privacyButton, siteButton})
        if (button) buttons.push_back(button);
    buttons.insert(buttons.end(), pieceButtons.begin(), pieceButtons.end());
    return buttons;
}

// Calls come in pairs: buttonMailClick disables, closeEditbox enables again.
void KOVAS_InfoLayer::setCardButtonsEnabled(bool enabled) {
    for (KOVAS_TouchObject* button : cardButtons())
        button->setEnabled(enabled);
}

// Hides the entry and also moves it below the window's lower edge by its own drawn height.
// buttonMailClick has to undo both, position and visibility.
void KOVAS_InfoLayer::parkMailEntry() {
    if (!mailBackground) return;
    mailBackground->setVisible(false);
    mailBackground->setPosition(screenSize.width * 0.5f,
                                -mailBackground->getBoundingBox().size.height);
}

void KOVAS_InfoLayer::buttonMailClick(engine::core::Ref* /*sender*/) {
    // The connection is asked first, so an offline player gets the message even when the entry's
    // picture or field could not be made. Without either of those the entry never opens.
    if (!online() || mailOpen || !mailBackground || !mailField) return;
    // The flag that buttonMailSend, onResponseNotified, closeEditbox and the Back key go by.
    mailOpen = true;
    // The list and its buttons stay still under the open entry; closeEditbox releases both, so
    // each way out has to pass through it.
    listView->setTouchEnabled(false);
    setCardButtonsEnabled(false);
    mailBackground->setPosition(screenSize.width * 0.5f, screenSize.height * 0.66f);
    mailBackground->setVisible(true);
    // closeEditbox chooses its message by which icon is visible and leaves the icons as they are.
    // Without this reset, an entry opened and left empty would repeat the last answer.
    if (okIcon) okIcon->setVisible(false);
    if (errorIcon) errorIcon->setVisible(false);
    // An earlier submission leaves the field disabled and closing does not enable it, so it must
    // happen here before the keyboard opens.
    mailField->setEnabled(true);
    mailField->openKeyboard();
}

void KOVAS_InfoLayer::editBoxEditingDidBegin(engine::ui::EditBox* /*box*/) {
    // Typing again after a malformed address: the address gets another chance.
    stopActionByTag(kCloseEntryActionTag);
    // With the icon gone, leaving now by the Back key closes the entry without a message.
    if (errorIcon) errorIcon->setVisible(false);
}

void KOVAS_InfoLayer::editBoxReturn(engine::ui::EditBox* /*box*/) {
    buttonMailSend();
}

// Three ways out: an empty text closes at once, a malformed address shows the error icon and
// closes after kCloseEntrySeconds unless typing resumes, and a well-formed one is sent.
void KOVAS_InfoLayer::buttonMailSend() {
    if (!mailOpen || !mailField) return;
    const std::string text = mailField->getText();
    if (text.empty()) {
        closeEditbox();
        return;
    }
    if (!checkMail(text)) {
        if (errorIcon) errorIcon->setVisible(true);
        scheduleCloseEntry();
        return;
    }
    postMail(text);
}

void KOVAS_InfoLayer::postMail(const std::string& text) {
    // One address at a time: the field waits for the list's answer.
    if (mailField) mailField->setEnabled(false);
    // No closing timer starts here. The entry stays open until onResponseNotified gets a
    // newsletter answer or the player leaves it.
    newsletter.subscribe(text);
}

void KOVAS_InfoLayer::scheduleCloseEntry() {
    // At most one timed close is pending, and a new one starts the wait afresh: set at 0 s and
    // again at 1.5 s, the entry closes at 3.5 s.
    stopActionByTag(kCloseEntryActionTag);
    auto* close = engine::actions::Sequence::create(
        {engine::actions::DelayTime::create(kCloseEntrySeconds),
         engine::actions::CallFunc::create([this] { closeEditbox(); })});
    close->setTag(kCloseEntryActionTag);
    runAction(close);
}

void KOVAS_InfoLayer::onResponseNotified(KOVAS_NotifyResponse* response) {
    // An answer that comes after the player has closed the entry is dropped.
    if (!mailOpen) return;
    const std::int32_t answer = response->getResponse();
    // An address already on the list counts as a success.
    const bool ok = answer == NOTIFY_RESPONSE_NEWSLETTER_SUBSCRIBED ||
                    answer == NOTIFY_RESPONSE_NEWSLETTER_ALREADY;
    // Other answers arrive under the same message name and must not touch the entry.
    if (!ok && answer != NOTIFY_RESPONSE_NEWSLETTER_FAILED) return;
    if (okIcon) okIcon->setVisible(ok);
    if (errorIcon) errorIcon->setVisible(!ok);
    // Keeps the field from being edited again, which would cancel the close scheduled below.
    if (mailField) mailField->setEnabled(false);
    scheduleCloseEntry();
}

void KOVAS_InfoLayer::closeEditbox() {
    if (!mailOpen) return;
    // Cleared before the keyboard closes: should that end in editBoxReturn, buttonMailSend returns
    // at once instead of sending or closing a second time.
    mailOpen = false;
    // The Back key can get here before the timer does. Left running, it would shut an entry
    // reopened within those two seconds.
    stopActionByTag(kCloseEntryActionTag);
    parkMailEntry();
    if (mailField) {
        mailField->closeKeyboard();
        mailField->setText("");
        mailField->setPlaceholder(KOVAS_LocalizedString("email", ""));
    }
    listView->setTouchEnabled(true);
    setCardButtonsEnabled(true);
    std::string message;
    // The icons carry the result: neither visible means nothing was answered, and the entry closes
    // silently.
    if (okIcon && okIcon->isVisible()) {
        message = KOVAS_LocalizedString("newsletter_ok", "");
    } else if (errorIcon && errorIcon->isVisible()) {
        // A list that could not be reached is no fault of the address typed.
        message = KOVAS_LocalizedString(
            newsletter.wasUnreachable() ? "noconnessione" : "newsletter_ko", "");
    }
    if (message.empty()) return;
    showMessageBox(message, kAnswerMessageSeconds, "", false, false, 0);
    // The card's button stays in sight beside the answer, ready for another address.
    auto* box = dynamic_cast<KOVAS_MessageBox*>(mbox);
    if (box && signUpButton && signUpButton->getParent()) {
        // The button's box is in its card's coordinates, so both corners are converted to count
        // the list's scroll position. Corners at (100, 200) and (300, 260) give a box 200 wide and
        // 60 high.
        const engine::core::Rect own = signUpButton->getBoundingBox();
        engine::scene::Node* card = signUpButton->getParent();
        const engine::core::Vec2 low = card->convertToWorldSpace(own.origin);
        const engine::core::Vec2 high = card->convertToWorldSpace({own.getMaxX(), own.getMaxY()});
        box->keepClearOf({low.x, low.y, high.x - low.x, high.y - low.y});
    }
}

// --- The maker's links -----------------------------------------------------------------------

void KOVAS_InfoLayer::buttonGoToInstagramPage(engine::core::Ref* /*sender*/) {
    KOVAS_Bridge* bridge = KOVAS_Bridge::sharedBridge();
    bridge->trackEvent("Instagram", "InfoLayer", "Goto Page", 0);
    bridge->openURL(std::string(build::kMakerInstagramUrl));
}

void KOVAS_InfoLayer::buttonGoToFacebookPage(engine::core::Ref* /*sender*/) {
    KOVAS_Bridge* bridge = KOVAS_Bridge::sharedBridge();
    bridge->trackEvent("Facebook", "InfoLayer", "Goto Page", 0);
    bridge->openFacebookUrlScheme(std::string(build::kMakerFacebookAppLink),
                                  std::string(build::kMakerFacebookUrl));
}

void KOVAS_InfoLayer::buttonGoToPrivacy(engine::core::Ref* /*sender*/) {
    KOVAS_Bridge::sharedBridge()->openURL(std::string(build::kMakerPrivacyUrl));
}

void KOVAS_InfoLayer::buttonGoToSite(engine::core::Ref* /*sender*/) {
    KOVAS_Bridge* bridge = KOVAS_Bridge::sharedBridge();
    bridge->openURL(bridge->makerSiteLink("cfg"));
}

void KOVAS_InfoLayer::countDebugClick(engine::core::Ref* sender) {
    // Any sender but the Facebook button counts as the site button, so this may be wired to those
    // two alone.
    ++debugPressCounts[sender == facebookButton ? 1 : 0];
}

// --- Scrolling -------------------------------------------------------------------------------

bool KOVAS_InfoLayer::onTouchBegan(engine::input::Touch* touch) {
    // The list has seen this touch already and stopped any glide, but not moved yet.
    dragStartOffset = listView->getContentOffset().y;
    dragTookPress = false;
    return KOVAS_PanelLayer::onTouchBegan(touch);
}

void KOVAS_InfoLayer::scrollViewDidScroll(engine::ui::ScrollView* view) {
    // Movement without a finger, such as a glide or jumpToTop, is no scroll gesture; after the
    // first release of the press, the rest of the same drag is ignored too.
    if (!view->isDragging() || dragTookPress) return;
    const float moved = view->getContentOffset().y - dragStartOffset;
    // In an 800 high window the limit is 16: a finger that moves the list by exactly 16 still
    // presses its button.
    if (std::abs(moved) <= screenSize.height * kScrollSlopShare) return;
    // The finger is scrolling: the button it pressed must not fire when it lifts.
    dragTookPress = true;
    engine::core::NotificationCenter::getInstance().postNotification(kNotifyDisablePropagateEvent);
}

// --- Leaving ---------------------------------------------------------------------------------

void KOVAS_InfoLayer::onKeyReleased(int keyCode) {
    if (keyCode != engine::input::kKeyBack) return;
    // The first press leaves just the e-mail entry; it takes another to leave the panel.
    if (mailOpen)
        closeEditbox();
    else
        onBtnCloseClick(nullptr);
}

void KOVAS_InfoLayer::onExit() {
    // The counts must match exactly, so a fourth site click spoils the combination until a new
    // panel is created. They are judged only here, and the configured debug mode must allow it as
    // well.
    if (debugPressCounts[0] == kDebugSiteClicks && debugPressCounts[1] == kDebugFacebookClicks &&
        KOVAS_AdvManager::sharedInstance()->getConfigDebugMode() > 0) {
        settings().setBool("DEBUG_MODE", true);
        settings().flush();
    }
    KOVAS_PanelLayer::onExit();
}

}  // namespace kovas

// Layout of the rating pop-up on its picture, in the picture's own pixels, and its two buttons.
#include "KOVAS/promotion/KOVAS_VotePopup.h"

#include <cstdint>
#include <cstdlib>
#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "KOVAS/pages/KOVAS_LoadingLayer.h"
#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_Network.h"
#include "KOVAS/promotion/KOVAS_PopupManager.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_LabelTTF.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

namespace kovas {

namespace {

// Builds the rating pop-up, shows it on a page and records what the player did with it. The
// request picks a picture and message pair, waits for the pictures to load, then creates the panel
// and connects both callbacks before adding it to the page. Rating and closing share the stored
// "ISVOTED" flag: the rate callback sets it and the closing callback reads it to choose the next
// date. The rate button therefore has to fire its callback before it starts the closing.
constexpr float kButtonFontSize = 30.f;
constexpr float kMessageFontSize = 23.f;
constexpr engine::core::Color3B kButtonLabelColour{89, 43, 8};

}  // namespace

KOVAS_VotePopup* KOVAS_VotePopup::create(const std::string& text, const std::string& imagePath,
                                         float percent) {
    auto* popup = new KOVAS_VotePopup();
    return engine::core::autoreleasedOrNull(popup, popup->initWithText(text, imagePath, percent));
}

bool KOVAS_VotePopup::initWithText(const std::string& message, const std::string& picture,
                                   float share) {
    if (!KOVAS_PanelLayer::init()) return false;
    text = message;
    imagePath = picture;
    percent = share;
    // The background picture is the one required part: without it the pop-up is not created. A
    // missing button or label only leaves that piece out.
    auto* panel = engine::scene::Sprite::create(imagePath);
    if (!panel) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, "vote", imagePath);
        return false;
    }
    const engine::core::Size size = panel->getContentSize();
    const float w = size.width, h = size.height;

    voteButton = KOVAS_KidsControlButton2::create(kButtonPicture);
    if (voteButton) {
        voteButton->setLabelColor(kButtonLabelColour);
        voteButton->setText(KOVAS_LocalizedString("vota_btn", "Vote"), _csFont::title(),
                            kButtonFontSize);
        // Children are placed in the unscaled picture's pixels, counted from its bottom left: on a
        // picture 500 high the button sits at 90.
        voteButton->setPosition(panel->getBoundingBox().size.width * 0.5f, h * 18.f / 100.f);
        voteButton->setSelectorRelease(this, KOVAS_selector(&KOVAS_VotePopup::onBtnVoteClick));
        panel->addChild(voteButton, 1);
    } else {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, "vote", kButtonPicture);
    }

    closeButton = KOVAS_Button::create(kClosePicture);
    if (closeButton) {
        // Anchored by its top right corner, so the button grows inward from the picture's corner,
        // whatever its size.
        closeButton->setAnchorPoint({1.f, 1.f});
        closeButton->setPosition(w * 0.98f, h * 0.94f);
        // Makes the button 22% as tall as the picture, whatever its own resolution: with h 500 and
        // a button 55 high the scale is 500 / 55 * 0.22 = 2, which gives 110.
        closeButton->setScale(h / closeButton->getContentSize().height * 0.22f);
        closeButton->setSelectorPressed(this, KOVAS_selector(&KOVAS_PanelLayer::onBtnCloseClick));
        panel->addChild(closeButton, 1);
    } else {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, "vote", kClosePicture);
    }

    if (auto* label =
            KOVAS_LabelTTF::create(text, _csFont::title(), kMessageFontSize, false,
                                   {w * 95.f / 100.f, 0.f}, KOVAS_LabelTTF::HAlign::Center)) {
        label->setTextColor({255, 255, 255, 255});
        label->setPosition(w * 0.5f, h * 0.48f);
        panel->addChild(label, 1);
    }

    // Scaled last, which carries the children along: at 60 percent, a screen 1000 wide and a
    // picture 400 wide give 0.6 * 1000 / 400 = 1.5, so the picture covers 600.
    panel->setScale(percent / 100.f * screenSize.width / w);
    setPanelNode(panel);
    KOVAS_Bridge::sharedBridge()->trackEvent("Vote", "Popup", "Open", 0);
    return true;
}

void KOVAS_VotePopup::showOn(KOVAS_PageLayer* page) {
    // Gives "1" or "2"; the same number names both the picture and the message, which keeps the
    // pair matched.
    const std::string n = std::to_string(1 + std::rand() % 2);
    const std::string picture = "popup_voto_img" + n + ".png";
    // Its pictures are decoded off the frame; it springs up once they are in.
    KOVAS_LoadingLayer::open(
        page, KOVAS_PageLayer::kPopupZOrder,
        {picture, kButtonPicture, kClosePicture, kBackdropPicture}, [page, picture, n] {
            show(page, KOVAS_LocalizedString("popup_voto_msg" + n, ""), picture);
        });
}

void KOVAS_VotePopup::show(KOVAS_PageLayer* page, const std::string& text,
                           const std::string& picture) {
    KOVAS_VotePopup* popup = create(text, picture, 60.f);
    if (!popup) return;
    // rateOnStore uses this pointer without a check, so it is set before that callback is
    // connected.
    popup->page_ = page;
    popup->setTag(KOVAS_PageLayer::kVotePopupTag);
    popup->setVoteButtonPressedSelector(popup, KOVAS_selector(&KOVAS_VotePopup::rateOnStore));
    popup->setClosePanelSelector(popup, KOVAS_selector(&KOVAS_VotePopup::scheduleNextRequest));
    page->addChild(popup, KOVAS_PageLayer::kPopupZOrder);
}

void KOVAS_VotePopup::rateOnStore(engine::core::Ref* /*sender*/) {
    // Offline, "ISVOTED" is left as it was, so a player who has not rated before is asked again
    // after the short wait.
    if (!KOVAS_Network::sharedInstance()->checkConnection()) {
        page_->showMessageBox(KOVAS_LocalizedString("noconnessione", ""), 4, "", false, false, 0);
        return;
    }
    auto& settings = engine::storage::SettingsStore::getInstance();
    // Written out before the store page opens, so the answer is kept even if the player does not
    // come back to the game. It records the tap, not a finished review.
    settings.setBool("ISVOTED", true);
    settings.flush();
    KOVAS_Bridge* bridge = KOVAS_Bridge::sharedBridge();
    bridge->openReviewsPage();
    bridge->trackEvent("Vote", "Popup", "Vote Click", 0);
}

void KOVAS_VotePopup::scheduleNextRequest(engine::core::Ref* /*sender*/) {
    // In minutes, the unit of currentMinute: 7 * 24 * 60 = 10080, and four times that. Closing at
    // minute 1000 puts the next request at 11080, or at 41320 once "ISVOTED" is set.
    constexpr std::int32_t kWeek = 10080, kFourWeeks = 40320;
    auto& settings = engine::storage::SettingsStore::getInstance();
    const std::int32_t now = KOVAS_PopupManager::sharedInstance()->currentMinute();
    settings.setInt("TIME_LAST_POPUP", now);
    settings.setInt("ACTIONS_GAME_LEFT_TOTAL", KOVAS_PopupManager::kActionsTotal);
    settings.setInt("ACTIONS_GAME_LEFT_SESSION", KOVAS_PopupManager::kActionsPerSession);
    settings.setInt("MINUTES_NEXT_POPUP_VOTE",
                    now + (settings.getBool("ISVOTED", false) ? kFourWeeks : kWeek));
    settings.flush();
}

void KOVAS_VotePopup::onBtnVoteClick(engine::core::Ref* /*sender*/) {
    // The callback has to come first, since it may set the flag that the closing callback reads.
    voteCallback.fire(this);
    runCloseAnimationAndRemove();
}

}  // namespace kovas

// Layout of the promotion pop-up and the tap on its banner.
#include "KOVAS/promotion/KOVAS_PromoBox.h"

#include <algorithm>
#include <cstdint>

#include "KOVAS/pages/KOVAS_LoadingLayer.h"
#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_Network.h"
#include "KOVAS/promotion/KOVAS_AdvManager.h"
#include "KOVAS/promotion/KOVAS_PopupManager.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace kovas {

// Shows the feed's current banner as a pop-up and opens its link on a tap. showDueBannerOn()
// checks the settings and the downloaded file, then hands the pictures to the loading layer, whose
// callback creates the box and adds it to the page. initWithImage() scales the banner, sizes a
// panel to it and places the close button. What must outlast the box, shown and clicked, is kept
// in the settings store, where the next check reads it; the minute of the next showing is written
// by KOVAS_PopupManager.
KOVAS_PromoBox* KOVAS_PromoBox::create(const std::string& imagePath, float percent) {
    auto* box = new KOVAS_PromoBox();
    return engine::core::autoreleasedOrNull(box, box->initWithImage(imagePath, percent));
}

bool KOVAS_PromoBox::showDueBannerOn(KOVAS_PageLayer* page) {
    KOVAS_AdvManager* feed = KOVAS_AdvManager::sharedInstance();
    const auto banner = feed->getCurrentBanner();
    if (!banner) return false;
    auto& settings = engine::storage::SettingsStore::getInstance();
    const std::int32_t now = KOVAS_PopupManager::sharedInstance()->currentMinute();
    // An unset minute reads 0, so a first banner is due at once. BANNER_DISABLED is rewritten by
    // KOVAS_PromotionConfig::apply() with each configuration answer.
    const bool due = settings.getInt("MINUTES_NEXT_POPUP_PROMO", 0) <= now &&
                     !settings.getBool("BANNER_CLICKED", false) &&
                     !settings.getBool("BANNER_DISABLED", false);
    // A banner without a repeat time is shown once.
    if (!due || (settings.getBool("BANNER_SHOWED", false) && banner->getRepeatTime() == 0))
        return false;
    // Not downloaded yet, or unreadable: no promotion this time, never an empty frame.
    const std::string& file = banner->getFileName();
    if (!KOVAS_Bridge::sharedBridge()->existCacheFile(file)) return false;
    const std::string path = feed->getCachePath() + file;
    // The banner is decoded off the frame; the box springs up once it is in.
    KOVAS_LoadingLayer::open(
        page, KOVAS_PageLayer::kPopupZOrder, {path, kClosePicture, kBackdropPicture},
        [page, path, name = banner->getName()] {
            // Path and name were copied into the callback, so it does not depend on the feed still
            // holding the same banner. The view is counted only once a box exists.
            KOVAS_PromoBox* box = create(path, 80.f);
            if (!box) return;
            page->addChild(box, KOVAS_PageLayer::kPopupZOrder);
            KOVAS_Bridge::sharedBridge()->trackEvent("Banner", "View", name, 0);
        });
    // Recorded without waiting for the box: true means the loading was started, and a banner with
    // repeat time 0 is then not due again even if its picture fails to decode.
    settings.setBool("BANNER_SHOWED", true);
    settings.flush();
    return true;
}

// The order of steps matters: the button is scaled before its bounding box gives the panel its
// size, and addCloseButton() needs that size to find the corner. A false result makes create()
// return null.
bool KOVAS_PromoBox::initWithImage(const std::string& path, float share) {
    if (!KOVAS_PanelLayer::init()) return false;
    imagePath = path;
    percent = share;
    bannerButton = KOVAS_KidsControlButton2::create(imagePath);
    if (!bannerButton) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, "promo", imagePath);
        return false;
    }
    auto* panel = engine::scene::Node::create();
    panel->setAnchorPoint({0.5f, 0.5f});
    bannerButton->setEnableSemplifiedKidsControl(true);
    bannerButton->setAnchorPoint({0.f, 0.f});
    bannerButton->setSelectorRelease(this, KOVAS_selector(&KOVAS_PromoBox::onBannerClick));

    // Fit inside the screen along the side that limits it, then keep `percent` of that.
    const engine::core::Size picture = bannerButton->getContentSize();
    // A 1000 x 500 picture on a 1600 x 900 screen has ratio 2 against 1.78, so width limits it:
    // fit is 1.6, and 80 percent of that is 1.28, giving 1280 x 640.
    const bool byHeight = picture.width / picture.height <= screenSize.width / screenSize.height;
    const float fit =
        byHeight ? screenSize.height / picture.height : screenSize.width / picture.width;
    bannerButton->setScale(fit * percent / 100.f);
    // The bounding box includes the scale, so the panel's centre and corners are those of the
    // banner as seen; the content size alone would be the unscaled picture.
    panel->setContentSize(bannerButton->getBoundingBox().size);
    panel->addChild(bannerButton);
    addCloseButton(panel);
    setPanelNode(panel);
    KOVAS_Bridge::sharedBridge()->trackScreen("Promo Banner");
    return true;
}

void KOVAS_PromoBox::addCloseButton(engine::scene::Node* panel) {
    closeButton = KOVAS_Button::create(kClosePicture);
    if (!closeButton) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, "promo", kClosePicture);
        return;
    }
    closeButton->setAnchorPoint({0.5f, 0.5f});
    // Makes the button a tenth of the screen height whatever the picture's size: 200 high on a 900
    // screen gives scale 0.45, so 90.
    closeButton->setScale(screenSize.height / closeButton->getContentSize().height * 0.1f);
    const engine::core::Size size = panel->getContentSize();
    // Keep the whole button on the screen when the banner reaches its edge.
    const float half = 0.5f * closeButton->getBoundingBox().size.width;
    // Overflow is measured where the panel comes to rest, in screen units, then divided by the
    // panel's scale to move the button in panel units. With x 800, width 1580, scale 1, half 45
    // and a 1600 screen, the overflow is 35 and the button sits at 1545 instead of 1580.
    const engine::core::Vec2 in = getPositionPanelIn();
    const float scale = panel->getScale();
    const float overflowX =
        std::max(0.f, in.x + 0.5f * size.width * scale + half - screenSize.width);
    const float overflowY =
        std::max(0.f, in.y + 0.5f * size.height * scale + half - screenSize.height);
    closeButton->setPosition(size.width - overflowX / scale, size.height - overflowY / scale);
    closeButton->setSelectorPressed(this, KOVAS_selector(&KOVAS_PanelLayer::onBtnCloseClick));
    panel->addChild(closeButton, 1);
}

void KOVAS_PromoBox::onBannerClick(engine::core::Ref* /*sender*/) {
    // The feed is asked again at the tap; if it has no banner by then, nothing happens and the box
    // stays open.
    const auto banner = KOVAS_AdvManager::sharedInstance()->getCurrentBanner();
    if (!banner) return;
    const std::string link = banner->getLinkAndroid();
    // A tap while offline leaves BANNER_CLICKED unset, so the promotion can come back; the link
    // below is tried either way.
    if (KOVAS_Network::sharedInstance()->checkConnection()) {
        // Once opened, the promotion is never due again.
        auto& settings = engine::storage::SettingsStore::getInstance();
        settings.setBool("BANNER_CLICKED", true);
        settings.flush();
    }
    // A feed entry without a link reads "null": nothing to open.
    if (!link.empty() && link != "null") {
        KOVAS_Bridge* bridge = KOVAS_Bridge::sharedBridge();
        bridge->trackEvent("Banner", "Tap", banner->getName(), 0);
        bridge->openURL(link);
    }
    // Also reached when there was no link to open, so the box closes all the same.
    runCloseAnimationAndRemove();
}

}  // namespace kovas

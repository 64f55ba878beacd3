// Building the catalogue panel for the window's shape, choosing the catalogue, and opening an
// app's page behind the gate.
#include "KOVAS/catalogue/KOVAS_Store_Panel.h"

#include "KOVAS/catalogue/KOVAS_Store_Entry.h"
#include "KOVAS/catalogue/KOVAS_Store_GridScrollViewLayer.h"
#include "KOVAS/catalogue/KOVAS_Store_LoopScroll.h"
#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_Network.h"
#include "KOVAS/promotion/KOVAS_AdvManager.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

namespace kovas {

namespace {

constexpr const char* kLogTag = "store";
// Windows whose long side is at least this much longer than the short one count as narrow.
constexpr float kNarrowRatio = 1.43f;
// The header's share and the two shares layoutFor returns add up to 1 in each of its four cases,
// so the three areas fill the window's height without gap or overlap. Changing one share means
// changing another.
constexpr float kHeaderShare = 0.1f;
constexpr float kCloseShare = 0.09f;
constexpr int kOfflineSeconds = 4;

}  // namespace

// Null when init fails, which here happens only if the base panel's init does; a missing picture
// or an unreadable catalogue is logged and the panel is still built.
KOVAS_Store_Panel* KOVAS_Store_Panel::create() {
    auto* panel = new KOVAS_Store_Panel();
    return engine::core::autoreleasedOrNull(panel, panel->init());
}

// The buttons keep pointers into the catalogue; they go with the panel's children, after it.
KOVAS_Store_Panel::~KOVAS_Store_Panel() = default;

// Divides the longer side by the shorter, so one threshold serves both orientations. A 1920 x 1080
// window gives 1.78, which is narrow: banners 0.45, icons 0.45. A 1024 x 768 one gives 1.33:
// banners 0.4, icons 0.5. In portrait the narrow shape also takes the small logo.
KOVAS_Store_Panel::Layout KOVAS_Store_Panel::layoutFor(const engine::core::Size& window) {
    const bool wide = window.width > window.height;
    const float ratio = wide ? window.width / window.height : window.height / window.width;
    const bool narrow = ratio >= kNarrowRatio;
    if (wide)
        return {"store_btn_close_landscape.png", "store_logo_header_standard.png",
                narrow ? 0.45f : 0.4f, narrow ? 0.45f : 0.5f};
    return {"store_btn_close_portrait.png",
            narrow ? "store_logo_header_small.png" : "store_logo_header_standard.png",
            narrow ? 0.25f : 0.3f, narrow ? 0.65f : 0.6f};
}

bool KOVAS_Store_Panel::init() {
    if (!KOVAS_PanelLayer::init()) return false;
    setTag(kTag);
    setTurnDownVolume(true);
    // The catalogue must be in the members before addGrid and addCarousel run, as both dereference
    // config and pass usingDefault on.
    Catalogue catalogue = readCatalogue();
    config = std::move(catalogue.config);
    usingDefault = catalogue.usingDefault;

    const float W = screenSize.width, H = screenSize.height;
    const Layout layout = layoutFor(screenSize);
    auto* panel = engine::scene::Node::create();
    panel->setContentSize(screenSize);
    panel->setAnchorPoint({0.5f, 0.5f});
    setPanelNode(panel);

    // Areas stack from the bottom: icons from 0 to iconHeight, then banners, then the header. With
    // H = 1000 in narrow portrait, icons end at 650, banners at 900, and the header takes the last
    // 100.
    const float iconHeight = layout.iconShare * H;
    const float bannerHeight = layout.bannerShare * H;
    background =
        addStretched(panel, "store_sfondo.jpg", {0.5f, 0.5f}, {0.5f * W, 0.5f * H}, screenSize);
    // Anchored at its top left corner, this backdrop hangs down from iconHeight to the bottom
    // edge, whereas the banners' one, anchored at the bottom left, rises from the same height.
    iconsBackground = addStretched(panel, "store_sfondo_icons.jpg", {0.f, 1.f}, {0.f, iconHeight},
                                   {W, iconHeight});
    addGrid(panel, iconHeight);
    bannersBackground = addStretched(panel, "store_sfondo_banners.jpg", {0.f, 0.f},
                                     {0.f, iconHeight}, {W, bannerHeight});
    addCarousel(panel, iconHeight, bannerHeight);
    addHeader(panel, layout);
    KOVAS_Bridge::sharedBridge()->trackScreen(kScreenName);
    return true;
}

// Takes its layout and catalogue from the same two functions as init, so both choose alike as long
// as the window size and the stored catalogue stay the same in between. A picture newly added to
// init has to be listed here too. Items without a picture name are left out, and duplicates are
// not removed.
std::vector<std::string> KOVAS_Store_Panel::pictures(const engine::core::Size& window) {
    const Layout layout = layoutFor(window);
    std::vector<std::string> all = {
        kBackdropPicture,          "store_sfondo.jpg",
        "store_sfondo_icons.jpg",  "store_sfondo_banners.jpg",
        "store_sfondo_header.jpg", KOVAS_Store_GridScrollViewLayer::kSectionPicture,
        layout.logoPicture,        layout.closePicture};
    const Catalogue catalogue = readCatalogue();
    for (const KOVAS_Store_Config::Item* item : catalogue.config->getPictureItems())
        if (std::string picture = KOVAS_Store_Entry::pictureOf(*item, catalogue.usingDefault);
            !picture.empty())
            all.push_back(std::move(picture));
    return all;
}

// Tries the feed's stored list first, and only when its check of the pictures succeeds. If that
// check or the reading fails, the shipped list is used and usingDefault becomes true. The returned
// config is never null, even if the shipped list does not read either.
KOVAS_Store_Panel::Catalogue KOVAS_Store_Panel::readCatalogue() {
    KOVAS_AdvManager* feed = KOVAS_AdvManager::sharedInstance();
    Catalogue catalogue{std::make_unique<KOVAS_Store_Config>(feed->getAppId()), false};
    if (feed->checkStoreImagesAndSetUDEF()) {
        const std::string stored =
            engine::storage::FileUtils::getInstance().getWritablePath() + feed->storeListFile();
        if (catalogue.config->deserialize(stored)) return catalogue;
        engine::core::logWarning(engine::core::LogCode::XmlParseFailed, kLogTag,
                                 stored + " does not read: the shipped catalogue is shown");
    }
    catalogue.usingDefault = true;
    if (!catalogue.config->deserialize(kDefaultCatalogue))
        engine::core::logWarning(engine::core::LogCode::XmlParseFailed, kLogTag,
                                 std::string(kDefaultCatalogue) + " does not read");
    return catalogue;
}

engine::scene::Sprite* KOVAS_Store_Panel::addStretched(engine::scene::Node* panel,
                                                       const char* picture,
                                                       engine::core::Vec2 anchor,
                                                       engine::core::Vec2 at,
                                                       engine::core::Size size) {
    auto* sprite = engine::scene::Sprite::create(picture);
    if (!sprite) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, kLogTag, picture);
        return nullptr;
    }
    const engine::core::Size own = sprite->getContentSize();
    // Each axis is scaled on its own, so the picture fills the size exactly and may be distorted:
    // a 512 x 256 picture on a 1024 x 768 area gets scales 2 and 3.
    sprite->setScale(size.width / own.width, size.height / own.height);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    panel->addChild(sprite);
    return sprite;
}

void KOVAS_Store_Panel::addGrid(engine::scene::Node* panel, float height) {
    grid = KOVAS_Store_GridScrollViewLayer::create({0.f, 0.f, screenSize.width, height},
                                                   engine::ui::ScrollView::Direction::Vertical);
    if (!grid) return;
    grid->setAnchorPoint({0.f, 0.f});
    grid->setPosition(0.f, 0.f);
    grid->loadObjects(*config, usingDefault);
    for (KOVAS_KidsControlButton2* element : grid->getImages()) {
        element->setNotPassThrough(false);
        element->setDiscardTouchOnAlphaChannel(true);
        // An element without user data has no entry to open, so it is taken out of the dispatcher
        // instead of getting an action.
        if (!element->getUserData())
            element->removeFromDispatcher();
        else
            element->setSelectorRelease(this, KOVAS_selector(&KOVAS_Store_Panel::onIconClick));
    }
    panel->addChild(grid);
}

void KOVAS_Store_Panel::addCarousel(engine::scene::Node* panel, float bottom, float height) {
    carousel = KOVAS_Store_LoopScroll::create({0.f, bottom, screenSize.width, height}, *config,
                                              usingDefault);
    // The member stays null when there is no carousel, and disableAllKidsControls checks for that.
    if (!carousel) return;
    // The ring may repeat a banner to reach its minimum length; looping over the whole ring gives
    // the repeats their action as well.
    for (KOVAS_KidsControlButton2* banner : carousel->getObjects())
        banner->setSelectorRelease(this, KOVAS_selector(&KOVAS_Store_Panel::onBannerClick));
    carousel->setPosition(0.f, bottom);
    panel->addChild(carousel);
}

void KOVAS_Store_Panel::addHeader(engine::scene::Node* panel, const Layout& layout) {
    const float W = screenSize.width, H = screenSize.height;
    header =
        addStretched(panel, "store_sfondo_header.jpg", {0.f, 1.f}, {0.f, H}, {W, kHeaderShare * H});
    logo = engine::scene::Sprite::create(layout.logoPicture);
    if (logo) {
        logo->setAnchorPoint({0.f, 1.f});
        logo->setPosition(0.f, H);
        // One factor for both axes, taken from the height, keeps the logo's proportions, unlike
        // the stretched backdrops.
        logo->setScale(kHeaderShare * H / logo->getContentSize().height);
        panel->addChild(logo);
    } else {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, kLogTag, layout.logoPicture);
    }
    closeButton = KOVAS_Button::create(layout.closePicture);
    if (!closeButton) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, kLogTag, layout.closePicture);
        return;
    }
    closeButton->setEffect(kPressEffectElastic);
    closeButton->setScale(kCloseShare * H / closeButton->getContentSize().height);
    // Read after setScale, so this is the size on screen. Centred 0.55 of its size from the top
    // and right edges, the button keeps a margin of 0.05 of its size. With H = 1000 it is 90 high
    // and spans 905.5 to 995.5, inside the header.
    const engine::core::Size size = closeButton->getBoundingBox().size;
    closeButton->setAnchorPoint({0.5f, 0.5f});
    closeButton->setPosition(W - 0.55f * size.width, H - 0.55f * size.height);
    closeButton->setSelectorPressed(this, KOVAS_selector(&KOVAS_PanelLayer::onBtnCloseClick));
    panel->addChild(closeButton, 1);
}

// --- Opening an app's page ----------------------------------------------------------------------

void KOVAS_Store_Panel::disableAllKidsControls() {
    // Set before anything else can call openEntry again, which from then on takes its tap check
    // instead of coming back here.
    gatePassed = true;
    if (grid)
        for (KOVAS_KidsControlButton2* icon : grid->getImages())
            if (icon->getUserData())
                icon->setSelectorRelease(this, KOVAS_selector(&KOVAS_Store_Panel::onIconClick),
                                         true);
    if (carousel)
        for (KOVAS_KidsControlButton2* banner : carousel->getObjects())
            banner->setSelectorRelease(this, KOVAS_selector(&KOVAS_Store_Panel::onBannerClick),
                                       true);
}

void KOVAS_Store_Panel::onIconClick(engine::core::Ref* sender) {
    openEntry(sender, "Icon");
}

void KOVAS_Store_Panel::onBannerClick(engine::core::Ref* sender) {
    openEntry(sender, "Banner");
}

// Shared end of both click handlers; kind only labels the tracked event. The order matters: gate
// first, then connection, then entry. Since the gate is marked as passed before the connection is
// tested, a parent who was offline is not asked again on the next try.
void KOVAS_Store_Panel::openEntry(engine::core::Ref* sender, const char* kind) {
    auto* button = dynamic_cast<KOVAS_KidsControlButton2*>(sender);
    if (!button || isClosing()) return;
    if (!gatePassed) {
        // Reached through the gate: it is not asked again in this panel.
        disableAllKidsControls();
    } else if (!button->getIsPressed() && !button->getDisableCheckTouchInside()) {
        // A finger that dragged or scrolled is no tap.
        return;
    }
    if (!KOVAS_Network::sharedInstance()->checkConnection()) {
        showMessageBox(KOVAS_LocalizedString("noconnessione", ""), kOfflineSeconds, "", false,
                       false, 0);
        return;
    }
    // The cast is unchecked, so whatever fills a button's user data must store a pointer to an
    // Item that lives as long as the button can be tapped.
    const auto* entry = static_cast<const KOVAS_Store_Config::Item*>(button->getUserData());
    if (!entry) return;
    KOVAS_Bridge* bridge = KOVAS_Bridge::sharedBridge();
    // The same data field holds either a web address or what openStore expects, and this flag
    // tells which. Taps that stopped earlier, such as those made offline, are not tracked.
    if (entry->getDataIsLink())
        bridge->openURL(entry->getDataUrl());
    else
        bridge->openStore(entry->getDataUrl());
    bridge->trackEvent("Store", kind, entry->getDataName(), 0);
}

}  // namespace kovas

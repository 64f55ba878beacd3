// Building the main page, its entrance, the theme choice and the exit question.
#include "game/pages/mainPageLayer.h"

#include <cstdlib>
#include <utility>

#include "KOVAS/catalogue/KOVAS_Store_Panel.h"
#include "KOVAS/information/KOVAS_InfoLayer.h"
#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "KOVAS/pages/KOVAS_LoadingLayer.h"
#include "KOVAS/pages/KOVAS_ScreenShape.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/promotion/KOVAS_AdvManager.h"
#include "KOVAS/promotion/KOVAS_PopupManager.h"
#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseCurve.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "game/pages/GameManager.h"
#include "game/pages/QuitQuestion.h"
#include "game/puzzle/ThemeRecut.h"
#include "game/scenes/PuzzleSelector.h"

namespace game {

namespace {

using engine::actions::ActionEase;
using engine::actions::CallFunc;
using engine::actions::DelayTime;
using engine::actions::EaseCurve;
using engine::actions::Sequence;
using engine::core::Vec2;
using engine::scene::Sprite;
using kovas::KOVAS_Button;
using kovas::KOVAS_KidsControlButton2;

constexpr std::string_view kLogTag = "mainPageLayer";
constexpr const char* kAdvPlaceholder = "advplaceholder.png";
// Theme pictures for the promoted puzzle are numbered from 1 to this count; addAdvPuzzleButton
// draws one of them at random.
constexpr int kThemeCount = 9;
constexpr float kSlideSeconds = 1.f;
constexpr EaseCurve kSlideEase = EaseCurve::inOut(2.f);

ActionEase* slide(engine::actions::ActionInterval* move) {
    return ActionEase::create(move, kSlideEase);
}

// Holds a theme to open as soon as the page is entered; 0 means none. It outlives the page object,
// so setStartTheme can be called before a page exists, and onEnter empties it.
int& startTheme() {
    static int theme = 0;
    return theme;
}

// Read from the settings store at each call, so a change made while the page is up is seen. With
// nothing stored the answer is false and the tab shows.
bool moreGamesDisabled() {
    return engine::storage::SettingsStore::getInstance().getBool("MOREGAMES_DISABLED", false);
}

// The picture shown on the more-games tab: the feed's next picture, or the empty slot.
Sprite* currentAdvImage() {
    return kovas::KOVAS_AdvManager::sharedInstance()->loadCurrentAdvImage();
}

}  // namespace

// Null only when the base page's init fails: a missing picture leaves out its own part and does
// not fail the page.
mainPageLayer* mainPageLayer::create() {
    auto* page = new mainPageLayer();
    return engine::core::autoreleasedOrNull(page, page->init());
}

// Registers a way to build the page rather than a page, so each call of the lambda makes a fresh
// one.
void mainPageLayer::registerWithGameManager() {
    GameManager::sharedInstance()->registerPage(GameManager::SCENE_MAIN_PAGE,
                                                [] { return mainPageLayer::create(); });
}

// Takes effect at the next onEnter and for that one entrance; zero or a negative index opens no
// theme.
void mainPageLayer::setStartTheme(int index) {
    startTheme() = index;
}

// Height of a theme button as a share of the window's height, before the entry's own factor. In
// the 4:3 band a window 768 high gives 0.2 * 768 = 153.6; a band not named here takes 0.24.
float mainPageLayer::buttonHeightShare(const engine::core::Size& window) {
    switch (kovas::KOVAS_ScreenShape::band(window)) {
        case kovas::KOVAS_ScreenShape::SHAPE_4_3:
            return 0.2f;
        case kovas::KOVAS_ScreenShape::SHAPE_16_10:
            return 0.23f;
        default:
            return 0.24f;
    }
}

mainPageLayer::mainPageLayer() {
    countsAsPopupAction = false;
}

mainPageLayer::~mainPageLayer() = default;

bool mainPageLayer::init() {
    if (!KOVAS_PageLayer::init()) return false;
    const float W = screenSize.width, H = screenSize.height;

    backgroundSprite = Sprite::create("bg_main.jpg");
    if (backgroundSprite) {
        // The background's own size is the coordinate system of the layout: the title, the
        // promoted puzzle and the theme buttons divide by it, so it has to be set before they are
        // placed.
        designSize = backgroundSprite->getContentSize();
        // Each axis is scaled on its own, so the picture fills the window exactly and is stretched
        // when the shapes differ. Positions scaled per axis from designSize therefore stay on the
        // same spot of the picture.
        backgroundSprite->setScale(W / designSize.width, H / designSize.height);
        backgroundSprite->setPosition(W * 0.5f, H * 0.5f);
        addChild(backgroundSprite, 0);
    }
    addTitle();
    addAdvPuzzleButton();
    addSideBar();
    // Comes after addSideBar, whose scale it copies, and before measureAdvSlot, which needs the
    // holder made here.
    addMoreGamesButton();
    measureAdvSlot();
    // Fills the slot at once; the schedule below takes care of the later changes.
    updateAndReplaceAdv(0.f);
    schedule([this](float elapsed) { updateAndReplaceAdv(elapsed); }, kAdvReplaceSeconds,
             "updateAndReplaceAdv");
    kovas::KOVAS_Bridge::sharedBridge()->trackScreen("Main Page");
    return true;
}

void mainPageLayer::addTitle() {
    Sprite* title = Sprite::create(kovas::addLocalizedSuffix("main_title", "png"));
    if (!title) return;
    const float H = screenSize.height;
    // Makes the title a fifth of the window high whatever the file's size: at H = 800 a 400 px
    // picture gets 800 / 400 * 0.2 = 0.4, so 160 px.
    title->setScale(H / title->getContentSize().height * 0.2f);
    // Anchored by its top left corner, so the 10 and 740 below place that corner, with y counted
    // up from the bottom.
    title->setAnchorPoint({0.f, 1.f});
    title->setPosition(screenSize.width * 10.f / designSize.width, H * 740.f / designSize.height);
    addChild(title, 0);
}

void mainPageLayer::addAdvPuzzleButton() {
    // Gives 1 to 9. The same number picks the picture and, as the tag, tells btnPuzzleAdvClick
    // which theme's link to open, so the two must stay together.
    const int k = std::rand() % kThemeCount + 1;
    advPuzzleButton = KOVAS_KidsControlButton2::create("main_btn_adv" + std::to_string(k) + ".png");
    if (!advPuzzleButton) return;
    const float W = screenSize.width, H = screenSize.height;
    advPuzzleButton->setEnableSemplifiedKidsControl(true);
    advPuzzleButton->setTag(k);
    advPuzzleButton->setScale(H / advPuzzleButton->getContentSize().height / 3.5f);
    advPuzzleButton->setAnchorPoint({0.5f, 0.5f});
    // The centre lies half a width beyond the right edge, so the button starts just out of sight;
    // animationIn then moves it left by one width. The bounding box includes the scale, so the
    // scale has to be set first.
    advPuzzleButton->setPosition(W + 0.5f * advPuzzleButton->getBoundingBox().size.width,
                                 H * 635.f / designSize.height);
    advPuzzleButton->setSelectorRelease(this, KOVAS_selector(&mainPageLayer::btnPuzzleAdvClick));
    addChild(advPuzzleButton, 0);
    // As a child of the button the ring moves, turns and scales with it; its place is given in the
    // button's unscaled content size.
    if (Sprite* ring = Sprite::create("main_btn_adv_more_games.png")) {
        const auto& size = advPuzzleButton->getContentSize();
        ring->setPosition(size.width * 0.5f, size.height * 0.5f);
        advPuzzleButton->addChild(ring, 0);
    }
}

void mainPageLayer::addSideBar() {
    barSprite = Sprite::create("main_barra_btn.png");
    if (!barSprite) return;
    const float W = screenSize.width, H = screenSize.height;
    // The bar is 2 / 4.5 of the window high, about 356 px at H = 800.
    barSprite->setScale(2.f * H / barSprite->getContentSize().height / 4.5f);
    barSprite->setAnchorPoint({1.f, 0.5f});
    // The anchor is the middle of the right edge, so the left edge starts half a bar's width
    // outside the window. animationIn brings the right edge to the window's and keeps this height.
    barSprite->setPosition(W + 1.5f * barSprite->getBoundingBox().size.width, H * 0.4f);
    addChild(barSprite, 1);

    if (auto* logo = KOVAS_KidsControlButton2::create("main_btn_velmora.png")) {
        logo->setSelectorRelease(this, KOVAS_selector(&mainPageLayer::logoClick));
        logo->setAnchorPoint({0.5f, 0.5f});
        // In the bar's own unscaled points, so the buttons keep their place on its picture at
        // every window size.
        logo->setPosition(30.f, 95.f);
        barSprite->addChild(logo, 2);
    }
    if ((infoButton = KOVAS_KidsControlButton2::create("main_btn_info.png"))) {
        infoButton->setAnchorPoint({0.5f, 0.5f});
        infoButton->setPosition(30.f, 225.f);
        infoButton->setSelectorRelease(this, KOVAS_selector(&mainPageLayer::infoButtonPressed));
        infoButton->setEnabledManageKeyBackOnExit(false);
        barSprite->addChild(infoButton, 2);
    }
}

void mainPageLayer::addMoreGamesButton() {
    moreGamesButton = KOVAS_Button::create("main_barra_moregames.png");
    if (!moreGamesButton) return;
    // The same scale as the side bar keeps the two pictures in proportion; without a bar the tab
    // keeps its natural size.
    moreGamesButton->setScale(barSprite ? barSprite->getScale() : 1.f);
    moreGamesButton->setAnchorPoint({0.f, 0.f});
    // Starts with its top edge half its height below the window; animationIn raises the bottom
    // edge to 0.
    moreGamesButton->setPosition(screenSize.width * 0.05f,
                                 -1.5f * moreGamesButton->getBoundingBox().size.height);
    moreGamesButton->setSelectorRelease(this,
                                        KOVAS_selector(&mainPageLayer::altriGiochiButtonPressed));
    // Hidden rather than left out, so onMoreGamesSettingsChanged can bring it back without
    // building it. The entrance slides it in even while hidden, so it is then already in place.
    moreGamesButton->setVisible(!moreGamesDisabled());
    addChild(moreGamesButton, 1);

    advPlaceholder = KOVAS_Button::create(kAdvPlaceholder);
    if (!advPlaceholder) return;
    advPlaceholder->setScale(1.2f);
    // Only a holder: its own picture is fully transparent, and the promoted picture is put in as
    // its child by updateAndReplaceAdv.
    advPlaceholder->setOpacity(0);
    advPlaceholder->setAnchorPoint({0.5f, 0.5f});
    advPlaceholder->setPosition(0.f, 10.f);
    // The holder has no action: without a listener it cannot swallow the taps meant for the
    // more-games tab under it.
    advPlaceholder->setDisableDispatcher(true);
    moreGamesButton->addChild(advPlaceholder);
}

// Works out once where each promoted picture goes in the holder and at what scale. The sprite made
// here is never added to the page; it only gives the height of the placeholder file.
void mainPageLayer::measureAdvSlot() {
    Sprite* measure = Sprite::create(kAdvPlaceholder);
    if (!advPlaceholder || !measure) return;
    const auto& holder = advPlaceholder->getContentSize();
    // The pictures are anchored at their lower left corner, so this is where that corner goes:
    // three quarters across the holder and half way up.
    advImagePosition = {holder.width * 0.75f, holder.height * 0.5f};
    advImageScale = holder.height / measure->getContentSize().height;
}

void mainPageLayer::updateAndReplaceAdv(float /*elapsed*/) {
    if (!advPlaceholder) return;
    // Emptied before the next picture is asked for, so pictures never pile up, and the slot stays
    // empty when none comes.
    advPlaceholder->removeAllChildrenWithCleanup(true);
    Sprite* picture = currentAdvImage();
    if (!picture) return;
    picture->setAnchorPoint({0.f, 0.f});
    picture->setPosition(advImagePosition);
    picture->setScale(advImageScale);
    advPlaceholder->addChild(picture);
}

// --- Entrance -----------------------------------------------------------------------------

void mainPageLayer::onEnter() {
    KOVAS_PageLayer::onEnter();
    // Runs on every entrance, also when a start theme is about to lead away, so the page is laid
    // out in either case.
    animationIn();
    // Taking the theme also resets it to 0, so it is opened once: after setStartTheme(3) this
    // entrance opens theme 3, and the next one finds 0 and goes on to the pop-ups.
    if (const int theme = std::exchange(startTheme(), 0); theme > 0) {
        // On the next frame, once the page has switched input on after entering; the pop-ups
        // wait for a main page the player stays on.
        scheduleOnce([this, theme](float) { chooseTheme(theme); }, 0.f, "startTheme");
        return;
    }
    kovas::KOVAS_PopupManager::sharedInstance()->chooseAndShowPopup();
}

void mainPageLayer::animationIn() {
    // Entering again would otherwise lay every button out twice.
    buttonPositions.clear();
    // Must come before stesuraBottoni, which makes one button for each entry loaded here.
    loadButtonPositions();
    stesuraBottoni();

    // The buttons pop in one after another: the first after kFirstPopIn seconds, the third after
    // kFirstPopIn + 2 * kPopInStep, each with its sound as it starts to grow.
    float delay = kFirstPopIn;
    for (KOVAS_Button* button : menuButtons) {
        // The laid out scale is kept before it is set to 0, because it is the size the button
        // grows back to.
        const float scale = button->getScale();
        button->setScale(0.f);
        button->runAction(Sequence::create(
            {DelayTime::create(delay), CallFunc::create([this] { playSoundMainButton(); }),
             ActionEase::create(engine::actions::ScaleTo::create(1.f, scale),
                                EaseCurve::elasticOut(0.5f))}));
        delay += kPopInStep;
    }

    // Waits 1.5 s, by when the bar and the tab have finished their slides (0.5 s + 1 s), then
    // rolls in: the move and one full turn run together, so it arrives upright.
    if (advPuzzleButton) {
        const float width = advPuzzleButton->getBoundingBox().size.width;
        advPuzzleButton->runAction(Sequence::create(
            {DelayTime::create(1.5f),
             engine::actions::Spawn::create(
                 {slide(engine::actions::MoveBy::create(kSlideSeconds, {-width, 0.f})),
                  slide(engine::actions::RotateBy::create(kSlideSeconds, -360.f))})}));
    }
    if (barSprite)
        barSprite->runAction(
            Sequence::create({DelayTime::create(0.5f),
                              slide(engine::actions::MoveTo::create(
                                  kSlideSeconds, {screenSize.width, barSprite->getPositionY()}))}));
    if (moreGamesButton)
        moreGamesButton->runAction(
            Sequence::create({DelayTime::create(0.5f),
                              slide(engine::actions::MoveTo::create(
                                  kSlideSeconds, {moreGamesButton->getPositionX(), 0.f}))}));
}

// Adds to buttonPositions without clearing it; the caller does that. If the file cannot be read, a
// warning is logged and the page goes on without theme buttons.
void mainPageLayer::loadButtonPositions() {
    const auto bytes = engine::storage::FileUtils::getInstance().readFile(kPositionsFile);
    if (!bytes) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, kLogTag, kPositionsFile);
        return;
    }
    MenuButtonPosObj::appendFromXml(*bytes, kPositionsFile, buttonPositions);
}

// Rebuilds the theme buttons from buttonPositions. The old ones are taken off the page first, so a
// second entrance does not lay new buttons over them.
void mainPageLayer::stesuraBottoni() {
    for (KOVAS_Button* button : menuButtons)
        button->removeFromParentAndCleanup(true);
    menuButtons.clear();

    const float W = screenSize.width, H = screenSize.height;
    const float share = buttonHeightShare(screenSize);
    for (const auto& entry : buttonPositions) {
        const int k = entry->getKey();
        // A theme without its picture (an entry without id asks for main_btn0.png) is left out.
        KOVAS_Button* button = KOVAS_Button::create("main_btn" + std::to_string(k) + ".png");
        if (!button) continue;
        // With a window 800 high, a 400 px picture, a share of 0.23 and an entry factor of 1, the
        // scale is 800 / 400 * 0.23 = 0.46 and the button 184 px high.
        button->setScale(H / button->getContentSize().height * share * entry->getScalatura());
        const Vec2 design = entry->getPosition();
        // Entries count y down from the top of the background, the scene counts it up from the
        // bottom. On an 800 high design an entry at y = 200 lands at 400 - 400 * 200 / 800 = 300
        // in a window 400 high.
        button->setPosition(W * design.x / designSize.width, H - H * design.y / designSize.height);
        button->setSelectorRelease(this, KOVAS_selector(&mainPageLayer::menuButtonRelease));
        // The tag carries the theme number to menuButtonRelease.
        button->setTag(k);
        addChild(button, kMenuButtonZOrder);
        // The order of the entries is kept here and becomes the order in which the buttons pop in.
        menuButtons.push_back(button);
    }
    refreshButtonStatus();
}

// Full opacity and a white tint show each picture in its own colours.
void mainPageLayer::refreshButtonStatus() {
    for (KOVAS_Button* button : menuButtons) {
        button->setOpacity(255);
        button->setColor({255, 255, 255});
    }
}

// Picks one of four sounds, numbered 0 to 3, anew for each button that pops in.
void mainPageLayer::playSoundMainButton() {
    kovas::KOVAS_AudioEngine::sharedInstance()->playEffect(
        "cunetta_up_" + std::to_string(std::rand() % 4) + ".mp3");
}

// --- Buttons ------------------------------------------------------------------------------

void mainPageLayer::menuButtonRelease(engine::core::Ref* sender) {
    // A null sender, or one that is not a node, has no tag to read and is ignored.
    auto* button = dynamic_cast<engine::scene::Node*>(sender);
    if (!button) return;
    chooseTheme(button->getTag());
}

// The one way into a puzzle, for a tapped button and for a start theme alike. The game manager and
// the selector are given the theme before the scene change is asked for.
void mainPageLayer::chooseTheme(int k) {
    kovas::KOVAS_Bridge::sharedBridge()->trackEvent("Puzzle", "Play", std::to_string(k), 0);
    GameManager::sharedInstance()->setKey(k);
    PuzzleSelector::sharedInstance()->initPuzzleSelector(k);
    // A puzzle re-cut to the grown-up's choice of pieces is cut while the curtain closes.
    ThemeRecut::shared().prepare(k);
    runScene(GameManager::SCENE_PUZZLE_PAGE, true, TRANSITION_CURTAIN);
}

void mainPageLayer::btnPuzzleAdvClick(engine::core::Ref* sender) {
    auto* button = dynamic_cast<engine::scene::Node*>(sender);
    if (!button) return;
    kovas::KOVAS_Bridge* bridge = kovas::KOVAS_Bridge::sharedBridge();
    bridge->trackEvent("AdvPuzzle", "Main Page", "Click", 0);
    PuzzleSelector* selector = PuzzleSelector::sharedInstance();
    // The selector is shared, so it is set to the theme on the button before its link is read.
    // chooseTheme sets it again, so this choice does not carry over into a puzzle the player opens
    // later.
    selector->initPuzzleSelector(button->getTag());
    bridge->openURL(selector->getLinkAdv());
}

// The press itself adds no panel: it opens a loading layer at the panel's depth, and openCatalogue
// runs as that layer's callback.
void mainPageLayer::altriGiochiButtonPressed(engine::core::Ref* /*sender*/) {
    using kovas::KOVAS_Store_Panel;
    // A second tap while the catalogue drops in would stack another one over it.
    if (getChildByTag(KOVAS_Store_Panel::kTag)) return;
    // Its pictures are decoded off the frame; it drops in when they are all in.
    kovas::KOVAS_LoadingLayer::open(this, KOVAS_Store_Panel::kZOrder,
                                    KOVAS_Store_Panel::pictures(screenSize),
                                    [this] { openCatalogue(); });
}

void mainPageLayer::openCatalogue() {
    using kovas::KOVAS_Store_Panel;
    KOVAS_Store_Panel* panel = KOVAS_Store_Panel::create();
    // Without a panel nothing is added, and no store visit is reported either.
    if (!panel) return;
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(0.f, 0.f);
    addChild(panel, KOVAS_Store_Panel::kZOrder);
    kovas::KOVAS_Bridge::sharedBridge()->trackEvent("Store", "Main", "Click", 0);
}

void mainPageLayer::logoClick(engine::core::Ref* /*sender*/) {
    openVelmoraSite();
}

void mainPageLayer::infoButtonPressed(engine::core::Ref* /*sender*/) {
    if (getChildByTag(kInfoPanelTag)) return;
    // Its pictures are decoded off the frame; it drops in when they are all in.
    kovas::KOVAS_LoadingLayer::open(this, kInfoPanelZOrder, kovas::KOVAS_InfoLayer::pictures(),
                                    [this] { openInfoPanel(); });
}

void mainPageLayer::openInfoPanel() {
    auto* panel = kovas::KOVAS_InfoLayer::create();
    if (!panel) return;
    // This tag is what infoButtonPressed looks for to keep a second panel from opening.
    addChild(panel, kInfoPanelZOrder, kInfoPanelTag);
    // Lets the tab appear or vanish when the setting is changed in the panel, without the page
    // being built again.
    panel->setSelectorMoreGamesChanged(this,
                                       KOVAS_selector(&mainPageLayer::onMoreGamesSettingsChanged));
}

// The sender is not asked: the setting is read back from the store, so it must be stored before
// this is called.
void mainPageLayer::onMoreGamesSettingsChanged(engine::core::Ref* /*sender*/) {
    if (moreGamesButton) moreGamesButton->setVisible(!moreGamesDisabled());
}

// --- Back key -----------------------------------------------------------------------------

void mainPageLayer::onKeyReleased(int keyCode) {
    if (keyCode != engine::input::kKeyBack) return;
    // The box shown answers the key itself; it tells this page when it closes.
    if (mbox) return;
    showExitQuestion();
}

void mainPageLayer::showExitQuestion() {
    kovas::KOVAS_MessageBox* box = QuitQuestion::ask(*this);
    // Null also when the question is already up, for example put on this page by a quit request,
    // which does not set mbox. The box on screen is then left as it is.
    if (!box) return;
    box->setClosePanelSelector(this, KOVAS_selector(&mainPageLayer::eventCloseMessageBox));
    // While this is set, onKeyReleased leaves the Back key to the box.
    mbox = box;
}

}  // namespace game

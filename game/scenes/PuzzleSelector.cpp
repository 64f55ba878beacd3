// The theme table and the services built on it: backgrounds stretched to the window and the
// promotion corner of the puzzle page.
#include "game/scenes/PuzzleSelector.h"

#include <array>

#include "KOVAS/pages/KOVAS_ScreenShape.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_BuildSettings.h"
#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/personal/PersonalPicture.h"

namespace game {

namespace {

using Row = PuzzleSelector::ThemeRow;

// Looks up a theme's row and turns it into what the pages put on screen. initPuzzleSelector()
// copies the row's names into the selector, and the load methods read those copies, so it has to
// run before them and again at each change of theme. The backgrounds go straight onto the page,
// filling the window. The promotion comes in two steps: loadAdvPuzzle() places the button just
// below the bottom edge, and showAdvPuzzle() later slides it up; a tap on it opens the link.
constexpr std::array<Row, PuzzleSelector::kThemeCount> kThemes{{
    {1, "farm", "farm", "_Farm", "bg_puzzle_farm_16_10.jpg", "bg_paint_farm_16_10.jpg",
     "bg_paint_farm_4_3.jpg", "adv_farm.png"},
    {2, "seabed", "seabed", "_Seabed", "bg_puzzle_seabed_16_10.jpg", "bg_paint_seabed_16_10.jpg",
     "bg_paint_seabed_4_3.jpg", "adv_seabed.png"},
    {3, "xmas", "xmas", "_Xmas", "bg_puzzle_xmas_16_10.jpg", "bg_paint_xmas_16_10.jpg",
     "bg_paint_xmas_4_3.jpg", "adv_xmas.png"},
    {4, "garden", "garden", "_Garden", "bg_puzzle_garden_16_10.jpg", "bg_paint_garden_16_10.jpg",
     "bg_paint_garden_4_3.jpg", "adv_garden.png"},
    {5, "safari", "safari", "_Safari", "bg_puzzle_safari_16_10.jpg", "bg_paint_safari_16_10.jpg",
     "bg_paint_safari_4_3.jpg", "adv_safari.png"},
    {6, "spooky", "monster", "_Monster", "bg_puzzle_spooky_16_10.jpg", "bg_paint_spooky_16_10.jpg",
     "bg_paint_spooky_4_3.jpg", "adv_spooky.png"},
    {7, "space", "space", "_Space", "bg_puzzle_space_16_10.jpg", "bg_paint_space_16_10.jpg",
     "bg_paint_space_4_3.jpg", "adv_rocketkid.png"},
    {8, "woods", "woods", "_Woods", "bg_puzzle_woods_16_10.jpg", "bg_paint_woods_16_10.jpg",
     "bg_paint_woods_4_3.jpg", "adv_woods.png"},
    {9, "dinoland", "dinoland", "_Dino", "bg_puzzle_dinoland_16_10.jpg",
     "bg_paint_dinoland_16_10.jpg", "bg_paint_dinoland_4_3.jpg", "adv_dinoland.png"},
}};

// A picture of the child's own: a backdrop the game draws in the picture's colours, no scene
// and no promotion.
constexpr Row kPersonalTheme{PersonalPicture::kThemeIndex,
                             "personal",
                             "personal",
                             "_Personal",
                             PersonalPicture::kBackgroundName,
                             PersonalPicture::kBackgroundName,
                             PersonalPicture::kBackgroundName,
                             nullptr};

// Null until the first sharedInstance() call and again after destroyInstance(), so a later call
// builds a new selector, which has to be initialised for its theme anew.
PuzzleSelector* instance = nullptr;

}  // namespace

PuzzleSelector* PuzzleSelector::sharedInstance() {
    if (!instance) instance = new PuzzleSelector();
    return instance;
}

// Gives up this reference with release() instead of delete, as the object is reference counted.
// Calling it with no instance does nothing.
void PuzzleSelector::destroyInstance() {
    if (instance) instance->release();
    instance = nullptr;
}

// The window's size is read once, here; the scaling and placing below all work from this copy.
PuzzleSelector::PuzzleSelector()
    : screenSize(engine::scene::Director::getInstance().getWinSize()) {}

// Always returns a row, whatever the index. Theme numbers start at 1 and the table at 0, so index
// 3 gives kThemes[2], "xmas". The last row also serves every unknown number: 0 or -5 lands there.
// The personal theme is tested first because its row is kept outside the table and would otherwise
// be answered with that last one.
const PuzzleSelector::ThemeRow& PuzzleSelector::themeRow(int index) {
    if (index == PersonalPicture::kThemeIndex) return kPersonalTheme;
    const bool known = index >= 1 && index <= kThemeCount - 1;
    return kThemes[known ? index - 1 : kThemeCount - 1];
}

// Only sets names and numbers; nothing is loaded until a page asks. The name pointers refer to the
// constant rows, so they stay valid for the whole run.
void PuzzleSelector::initPuzzleSelector(int index) {
    themeIndex = index;
    pumpkinEffectId = 0;
    windowsEffectId = 0;
    const ThemeRow& row = themeRow(index);
    puzzleBackgroundName = row.puzzleBackground;
    paintBackgroundWideName = row.paintBackgroundWide;
    paintBackgroundNarrowName = row.paintBackgroundNarrow;
    // Null for the personal theme, which makes loadAdvPuzzle() create no button.
    advPictureName = row.advPicture;
    linkAdv = std::string(kovas::build::kPromotedAppLink);
}

// Only the 4:3 band gets the narrow picture; every other shape gets the wide one, stretched to
// fit. The personal theme names the same picture for both.
const char* PuzzleSelector::paintBackgroundFor(const engine::core::Size& size) const {
    return kovas::KOVAS_ScreenShape::band(size) == kovas::KOVAS_ScreenShape::SHAPE_4_3
               ? paintBackgroundNarrowName
               : paintBackgroundWideName;
}

engine::scene::Sprite* PuzzleSelector::loadSfondoPuzzle(engine::scene::Node* page) {
    sfondoPuzzle = addStretchedBackground(page, puzzleBackgroundName);
    return sfondoPuzzle;
}

engine::scene::Sprite* PuzzleSelector::loadSfondoPaint(engine::scene::Node* page) {
    const auto& window = engine::scene::Director::getInstance().getWinSize();
    sfondoPaint = addStretchedBackground(page, paintBackgroundFor(window));
    return sfondoPaint;
}

// Returns null, with nothing added to the page, when the page, the name or the picture itself is
// missing, so callers have to expect a null sprite.
engine::scene::Sprite* PuzzleSelector::addStretchedBackground(engine::scene::Node* page,
                                                              const char* picture) const {
    if (!page || !picture) return nullptr;
    engine::scene::Sprite* background = engine::scene::Sprite::create(picture);
    if (!background) return nullptr;
    const engine::core::Size& size = background->getContentSize();
    // Each axis has its own scale, so the window is filled with no bars and the picture's shape
    // may change: 1600 x 1000 in a 1024 x 768 window is scaled by 0.64 across and 0.768 down.
    background->setScale(screenSize.width / size.width, screenSize.height / size.height);
    background->setPosition(screenSize.width * 0.5f, screenSize.height * 0.5f);
    page->addChild(background, 0);
    return background;
}

// advButton is overwritten on each call, with null when there is no picture or page, so
// adv_showed() never moves the button of an earlier page.
kovas::KOVAS_KidsControlButton2* PuzzleSelector::loadAdvPuzzle(engine::scene::Node* page) {
    advButton =
        advPictureName && page ? kovas::KOVAS_KidsControlButton2::create(advPictureName) : nullptr;
    if (!advButton) return nullptr;
    advButton->setEnableSemplifiedKidsControl(true);
    // Makes the button 15% of the window's height whatever its picture's size: in a window 800
    // high, a picture 240 high is scaled by 0.5 to 120.
    advButton->setScale(0.15f * screenSize.height / advButton->getContentSize().height);
    advButton->setAnchorPoint({0.5f, 0.f});
    // Has to follow setScale(), because the bounding box gives the scaled height. With the anchor
    // on the bottom edge, minus that height puts the button's top exactly at the window's bottom,
    // out of sight until adv_showed().
    advButton->setPosition(0.5f * screenSize.width, -advButton->getBoundingBox().size.height);
    advButton->setSelectorRelease(this, kovas::KOVAS_selector(&PuzzleSelector::adv_pressed));
    advButton->setPriorityTouch(kAdvTouchPriority);
    page->addChild(advButton, kAdvZOrder);
    return advButton;
}

// The delay runs as an action on the node given, not on the button. The callback holds a plain
// pointer to this selector, which must still exist when it fires.
void PuzzleSelector::showAdvPuzzle(engine::scene::Node* node) {
    if (!node) return;
    node->runAction(engine::actions::Sequence::create(
        {engine::actions::DelayTime::create(0.1f),
         engine::actions::CallFunc::create([this] { adv_showed(nullptr); })}));
}

void PuzzleSelector::adv_showed(engine::core::Ref* /*sender*/) {
    kovas::KOVAS_Bridge::sharedBridge()->trackEvent("AdvPuzzle", "Puzzle", "Show", 0);
    kovas::KOVAS_AudioEngine::sharedInstance()->playEffect("boing.mp3");
    if (!advButton) return;
    using engine::actions::EaseCurve;
    // Slides up to y = 0, where the bottom-edge anchor rests the button on the window's edge; x
    // stays as it is. The elastic curve overshoots that height and swings back before it settles.
    advButton->runAction(engine::actions::ActionEase::create(
        engine::actions::MoveTo::create(1.f, {advButton->getPositionX(), 0.f}),
        EaseCurve::elasticOut(0.4f)));
}

void PuzzleSelector::adv_pressed(engine::core::Ref* /*sender*/) {
    kovas::KOVAS_Bridge* bridge = kovas::KOVAS_Bridge::sharedBridge();
    bridge->trackEvent("AdvPuzzle", "Puzzle", "Click", 0);
    bridge->openURL(linkAdv);
}

}  // namespace game

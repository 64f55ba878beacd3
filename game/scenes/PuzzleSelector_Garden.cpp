// The vegetable garden: the sun and the chicks (frame animations), the rooster, the windmill,
// the apple tree and the house window (both toggles), two clouds, two tomato plants and ten
// carrots that pop out of the ground and grow back.
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/PuzzleSelector.h"
#include "game/scenes/PuzzleSelector_impl.h"

namespace game {

using engine::core::Vec2;
using engine::scene::Node;
using kovas::KOVAS_selector;
namespace d = detail;
namespace a = engine::actions;

namespace {

// Points in the pixels of the background picture, x then y, which loadScene_Garden converts to
// screen points. The loop there takes its length from this table, so an added pair adds a carrot.
// kFrontCarrot counts from zero and picks the eighth pair, {992, 66}; a pair inserted before it
// means raising that index too.
constexpr float kCarrots[][2] = {{762, 192}, {809, 159}, {856, 105}, {893, 38},  {889, 214},
                                 {926, 174}, {958, 127}, {992, 66},  {982, 248}, {1010, 213}};
// The carrot drawn over its neighbours.
constexpr int kFrontCarrot = 7;

}  // namespace

// Runs only through loadAnimazioni, which has already returned if page or sfondoPuzzle is null, so
// neither is checked here. Objects that stand on the page have their picture points converted by
// the placement; the tree hangs on the background itself, so its {944, 450} stays in the picture's
// own coordinates and its height is 0.
void PuzzleSelector::loadScene_Garden(Node* page) {
    const d::ScenePlacement at{screenSize, sfondoPuzzle->getContentSize()};
    const float H = screenSize.height;
    d::addTapRows(
        page, this,
        {
            {"anim14_1", at.picturePoint(500, 534), H / 6,
             KOVAS_selector(&PuzzleSelector::soleAnimation_Garden), "solegarden.plist"},
            {"anim15_1", at.picturePoint(226, 55), H / 7,
             KOVAS_selector(&PuzzleSelector::pulciniAnimation_Garden), "pulcinigarden.plist"},
            {"sanim4_garden.png",
             at.picturePoint(90, 390),
             H / 12,
             KOVAS_selector(&PuzzleSelector::galloAnimation_Garden),
             nullptr,
             {0.5f, 0.f}},
            {"sanim1_garden.png", at.picturePoint(845, 542), H / 6,
             KOVAS_selector(&PuzzleSelector::mulinoAnimation_Garden)},
        });

    // The tree is painted into the background, so it takes over the background's stretch.
    d::addHiddenOverlay(d::addTapRow(sfondoPuzzle, this,
                                     {"sanim8_garden.png",
                                      {944, 450},
                                      0.f,
                                      KOVAS_selector(&PuzzleSelector::alberomeleAnimation_Garden)}),
                        "sanim7_garden.png", 1);
    // The overlay has just been built hidden, and the flag is a member that keeps its value
    // between loads, so it has to go back to false with each new scene. Left at true, the first
    // tap would start from the wrong state.
    applesShown = false;
    d::addHiddenOverlay(d::addTapRow(page, this,
                                     {"sanim10_garden.png", at.picturePoint(761, 390), H / 10,
                                      KOVAS_selector(&PuzzleSelector::finestraAnimation_Garden)}),
                        "sanim9_garden.png", 1);
    gardenWindowShown = false;

    // Both homes are kept in members because the clouds' tap callbacks need them later as the
    // point to return to. They must be set before the rows below, which place the clouds at the
    // same points.
    cloud1Home = at.picturePoint(260, 570);
    cloud2Home = at.picturePoint(740, 580);
    d::addTapRows(page, this,
                  {
                      {"sanim2_garden.png", cloud1Home, H / 16,
                       KOVAS_selector(&PuzzleSelector::nuvola1Animation_Garden)},
                      {"sanim3_garden.png", cloud2Home, H / 16,
                       KOVAS_selector(&PuzzleSelector::nuvola2Animation_Garden)},
                      {"sanim5_garden.png", at.picturePoint(59, 203), 0.125f * H,
                       KOVAS_selector(&PuzzleSelector::pomodori1Animation_Garden)},
                      {"sanim6_garden.png", at.picturePoint(164, 209), 0.125f * H,
                       KOVAS_selector(&PuzzleSelector::pomodori2Animation_Garden)},
                  });
    // All ten carrots share one callback, which tells them apart by its sender. Only the front one
    // gets order 1, the others 0, so it covers its neighbours whatever its place in the table.
    for (int i = 0; i < static_cast<int>(std::size(kCarrots)); ++i)
        d::addTapRow(page, this,
                     {"anim1_1",
                      at.picturePoint(kCarrots[i][0], kCarrots[i][1]),
                      H / 14,
                      KOVAS_selector(&PuzzleSelector::carotaAnimation_Garden),
                      "carota.plist",
                      {0.5f, 0.f},
                      i == kFrontCarrot ? 1 : 0});
}

void PuzzleSelector::soleAnimation_Garden(engine::core::Ref* sender) {
    d::animateTap(sender, "sole.mp3", [](Node&) -> a::FiniteTimeAction* {
        // The frames can come back null, and then no repeat is built around them and the null is
        // passed on as the result.
        a::ActionInterval* shine =
            d::frames("solegarden.plist", d::framesUpAndDown("anim14_", 5), 0.05f);
        return shine ? d::repeat(shine, 6) : nullptr;
    });
}

void PuzzleSelector::pulciniAnimation_Garden(engine::core::Ref* sender) {
    d::animateTap(sender, "pulcino.mp3", [](Node&) -> a::FiniteTimeAction* {
        // The row starts and ends on the resting picture, so the repeats join without a jump and
        // the last one leaves the chicks at rest. One round takes 3 x 0.15 = 0.45 s, five take
        // 2.25 s.
        a::ActionInterval* peep =
            d::frames("pulcinigarden.plist", {"anim15_1", "anim15_2", "anim15_1"}, 0.15f);
        return peep ? d::repeat(peep, 5) : nullptr;
    });
}

void PuzzleSelector::galloAnimation_Garden(engine::core::Ref* sender) {
    // The rooster was sized to H / 12 at load, so its resting scale is seldom 1. The pulse
    // therefore gets the node's own scale as its base, and 1.3 is a factor on top of it.
    d::animateTap(sender, "anim3_farm.mp3",
                  [](Node& n) { return d::pulse(n.getScale(), 1.3f, 1.f, true); });
}

// The garden's windmill turns and sounds like the farm's.
void PuzzleSelector::mulinoAnimation_Garden(engine::core::Ref* sender) {
    // The sender is handed on unchanged, so the farm's callback works on the garden's windmill. A
    // change to that callback changes both scenes.
    pala1Animation_Farm(sender);
}

void PuzzleSelector::alberomeleAnimation_Garden(engine::core::Ref* sender) {
    // The tree and the window each pass their own flag, so that one can be open while the other is
    // closed.
    d::toggleOverlay(sender, applesShown);
}

void PuzzleSelector::finestraAnimation_Garden(engine::core::Ref* sender) {
    d::toggleOverlay(sender, gardenWindowShown);
}

void PuzzleSelector::nuvola1Animation_Garden(engine::core::Ref* sender) {
    const Vec2 home = cloud1Home;
    d::animateTap(sender, "vento.mp3", [home](Node& n) {
        // With x at minus its own width the cloud is wholly past the left edge, wherever in the
        // sprite its anchor lies: a cloud 200 wide ends with its right side at 0 or less. The
        // height stays as it was.
        const Vec2 away(-n.getBoundingBox().size.width, n.getPositionY());
        return d::flyAwayAndBack(d::ein(a::MoveTo::create(3.f, away), 2.f), true, 1.f, home);
    });
}

void PuzzleSelector::nuvola2Animation_Garden(engine::core::Ref* sender) {
    // The point and the width are copied into locals so that the lambda holds plain values and
    // needs no pointer to the selector.
    const Vec2 home = cloud2Home;
    const float W = screenSize.width;
    d::animateTap(sender, "vento.mp3", [home, W](Node& n) {
        // The mirror image of the first cloud: at W plus its width, its left side is at or beyond
        // the right edge of the screen. This flight takes 2 s, the other 3 s.
        const Vec2 away(W + n.getBoundingBox().size.width, n.getPositionY());
        return d::flyAwayAndBack(d::ein(a::MoveTo::create(2.f, away), 2.f), true, 1.f, home);
    });
}

void PuzzleSelector::pomodori1Animation_Garden(engine::core::Ref* sender) {
    d::animateTap(sender, "pomosx.mp3", [](Node&) { return d::tiltAndBack(15.f, 2.f, 1.f); });
}

void PuzzleSelector::pomodori2Animation_Garden(engine::core::Ref* sender) {
    d::animateTap(sender, "pomodx.mp3", [](Node&) { return d::tiltAndBack(15.f, 2.f, 1.f); });
}

// Pulled out, gone for 2 s, and grown back.
void PuzzleSelector::carotaAnimation_Garden(engine::core::Ref* sender) {
    d::animateTap(sender, "Select.mp3", [](Node&) {
        // The two pictures last 0.03 s each, so the carrot is out after 0.06 s. The second set of
        // frames puts the first picture back before the carrot shows again, or it would return
        // already pulled.
        return d::playVanishReset(d::frames("carota.plist", {"anim1_1", "anim1_2"}, 0.03f),
                                  d::frames("carota.plist", {"anim1_1"}, 0.03f), d::show());
    });
}

}  // namespace game

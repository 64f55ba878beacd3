// The farm: windmill blades, tractor, chick, cloud, rooster, butterfly and ox, each placed on
// its painted spot and reacting to a tap with a turn, a shake, a drift or a swell.
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/PuzzleSelector.h"
#include "game/scenes/PuzzleSelector_impl.h"

namespace game {

using engine::scene::Node;
using kovas::KOVAS_selector;
namespace d = detail;

// Needs sfondoPuzzle to be set, since its unstretched size is what ties picture coordinates to the
// window.
void PuzzleSelector::loadScene_Farm(Node* page) {
    const d::ScenePlacement at{screenSize, sfondoPuzzle->getContentSize()};
    const float W = screenSize.width, H = screenSize.height;
    // Heights are fractions of the window height, so the figures keep their proportion to it. The
    // cloud alone is placed by the window instead of the picture: 40 % across and 95 % up.
    d::addTapRows(page, this,
                  {
                      {"sanim7_farm.png", at.pictureFromTop(85, 71), H / 5,
                       KOVAS_selector(&PuzzleSelector::pala1Animation_Farm)},
                      {"sanim8_farm.png", at.pictureFromTop(170, 96), H / 7,
                       KOVAS_selector(&PuzzleSelector::pala2Animation_Farm)},
                      {"sanim6_farm.png", at.pictureFromTop(320, 125), 0.1f * H,
                       KOVAS_selector(&PuzzleSelector::trattoreAnimation_Farm)},
                      {"sanim9_farm.png", at.pictureFromTop(881, 326), H / 10,
                       KOVAS_selector(&PuzzleSelector::pulcinoAnimation_Farm)},
                      {"sanim4_farm.png",
                       {W / 2.5f, H * 19 / 20},
                       H / 12,
                       KOVAS_selector(&PuzzleSelector::nuvolaAnimation_Farm)},
                      {"sanim3_farm.png", at.pictureFromTop(530, 92), H / 7,
                       KOVAS_selector(&PuzzleSelector::galloAnimation_Farm)},
                      {"sanim2_farm.png", at.pictureFromTop(975, 225), H / 12,
                       KOVAS_selector(&PuzzleSelector::farfallaAnimation_Farm)},
                      {"sanim1_farm.png", at.pictureFromTop(105, 240), H / 6,
                       KOVAS_selector(&PuzzleSelector::bueAnimation_Farm)},
                  });
}

// Three whole turns in 4 s; the blades always end upright, however often they are tapped.
void PuzzleSelector::pala1Animation_Farm(engine::core::Ref* sender) {
    d::animateTap(sender, "anim7_farm.mp3",
                  [](Node&) { return engine::actions::RotateTo::create(4.f, 1080.f); });
}

void PuzzleSelector::pala2Animation_Farm(engine::core::Ref* sender) {
    // The tapped object arrives as the sender, so the first blades' callback turns these just as
    // well, with the same sound.
    pala1Animation_Farm(sender);
}

void PuzzleSelector::trattoreAnimation_Farm(engine::core::Ref* sender) {
    // The shake grows with the window: 2 units at a width of 1000.
    const float dx = screenSize.width / 500.f;
    d::animateTap(sender, "anim6_farm.mp3",
                  [dx](Node& n) { return d::shake(n.getPosition(), dx, 27); });
}

void PuzzleSelector::pulcinoAnimation_Farm(engine::core::Ref* sender) {
    d::animateTap(sender, "anim9_farm.mp3", [](Node&) { return d::tiltAndBack(15.f, 1.f, 1.f); });
}

void PuzzleSelector::nuvolaAnimation_Farm(engine::core::Ref* sender) {
    // The cloud starts at 40 % of the width, so in a window 1000 wide it drifts from 400 to 500
    // and back, at its own height. Its start is read at the tap, which is its home because taps
    // during the drift are ignored.
    const float middle = 0.5f * screenSize.width;
    d::animateTap(sender, "anim4_farm.mp3", [middle](Node& n) {
        return d::thereAndBack(n.getPosition(), {middle, n.getPositionY()}, 2.f);
    });
}

void PuzzleSelector::galloAnimation_Farm(engine::core::Ref* sender) {
    // Moves with the same values as the chick; only the sound differs.
    d::animateTap(sender, "anim3_farm.mp3", [](Node&) { return d::tiltAndBack(15.f, 1.f, 1.f); });
}

void PuzzleSelector::farfallaAnimation_Farm(engine::core::Ref* sender) {
    // Three quarters of a turn instead of a slight tilt, with longer times to match.
    d::animateTap(sender, "anim2_farm.mp3", [](Node&) { return d::tiltAndBack(270.f, 3.f, 3.f); });
}

void PuzzleSelector::bueAnimation_Farm(engine::core::Ref* sender) {
    // The present scale is passed in because it came from fitting the picture to H / 6 and is not
    // simply 1; the swell has to be relative to it, or the ox would change size for good.
    d::animateTap(sender, "anim1_farm.mp3",
                  [](Node& n) { return d::pulse(n.getScale(), 1.2f, 3.f, true); });
}

}  // namespace game

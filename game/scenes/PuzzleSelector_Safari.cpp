// The safari: a snake, a hanging monkey, a cloud, an elephant, a monkey's face and a fish that
// jumps out of the water and dives back in.
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/PuzzleSelector.h"
#include "game/scenes/PuzzleSelector_impl.h"

namespace game {

using engine::scene::Node;
using kovas::KOVAS_selector;
namespace d = detail;
namespace a = engine::actions;

// Points here are measured from the top of the picture, unlike the garden's, so a larger second
// number lies lower on the screen: the fish at 570 is below the elephant at 210. Only the cloud is
// placed by the screen itself, in the middle and at 19/20 of its height. As in the other scenes,
// loadAnimazioni has already checked the page and the background, and has emptied the frame cache,
// so the fish may use the name anim1_1 that other themes' sheets use too.
void PuzzleSelector::loadScene_Safari(Node* page) {
    const d::ScenePlacement at{screenSize, sfondoPuzzle->getContentSize()};
    const float W = screenSize.width, H = screenSize.height;
    d::addTapRows(page, this,
                  {
                      {"sanim2_safari.png", at.pictureFromTop(108, 470), H / 6,
                       KOVAS_selector(&PuzzleSelector::serpenteAnimation_Safari)},
                      {"sanim3_safari.png", at.pictureFromTop(76, 108), H / 2.2f,
                       KOVAS_selector(&PuzzleSelector::scimmiaAppesaAnimation_Safari)},
                      {"sanim1_safari.png",
                       {0.5f * W, H * 19 / 20},
                       H / 20,
                       KOVAS_selector(&PuzzleSelector::nuvolaAnimation_Safari)},
                      {"sanim5_safari.png", at.pictureFromTop(985, 210), H / 11,
                       KOVAS_selector(&PuzzleSelector::elefanteAnimation_Safari)},
                      {"sanim4_safari.png", at.pictureFromTop(988, 351), H / 20,
                       KOVAS_selector(&PuzzleSelector::facciaScimmiaAnimation_Safari)},
                      {"anim1_1", at.pictureFromTop(955, 570), H / 7,
                       KOVAS_selector(&PuzzleSelector::pesceAnimation_Safari), "fishSafari.plist"},
                  });
}

void PuzzleSelector::serpenteAnimation_Safari(engine::core::Ref* sender) {
    // The negative angle tilts the snake the opposite way to the elephant, which gets +10 with the
    // same timing.
    d::animateTap(sender, "serpente.mp3", [](Node&) { return d::tiltAndBack(-30.f, 2.f, 1.f); });
}

void PuzzleSelector::scimmiaAppesaAnimation_Safari(engine::core::Ref* sender) {
    d::animateTap(sender, "scimmia1.mp3", [](Node&) { return d::swing(30.f); });
}

void PuzzleSelector::nuvolaAnimation_Safari(engine::core::Ref* sender) {
    const float W = screenSize.width;
    d::animateTap(sender, "vento.mp3", [W](Node& n) {
        // Half its width past the right edge is just enough for a cloud placed by its middle: one
        // 100 wide ends with its left side exactly at W.
        const engine::core::Vec2 away(W + n.getBoundingBox().size.width / 2, n.getPositionY());
        // No home is stored for this cloud. The point to return to is read from the node as the
        // action is built, so the cloud has to be at rest then; read in mid-flight, that point
        // would become its new home.
        return d::flyAwayAndBack(d::ein(a::MoveTo::create(3.f, away), 2.f), false, 1.f,
                                 n.getPosition());
    });
}

void PuzzleSelector::elefanteAnimation_Safari(engine::core::Ref* sender) {
    d::animateTap(sender, "elefante.mp3", [](Node&) { return d::tiltAndBack(10.f, 2.f, 1.f); });
}

void PuzzleSelector::facciaScimmiaAnimation_Safari(engine::core::Ref* sender) {
    // The factor 1.5 applies to the scale the face got at load, which is why the node's current
    // scale is passed along.
    d::animateTap(sender, "scimmia2.mp3",
                  [](Node& n) { return d::pulse(n.getScale(), 1.5f, 1.f, true); });
}

void PuzzleSelector::pesceAnimation_Safari(engine::core::Ref* sender) {
    d::animateTap(sender, "splash.mp3", [](Node&) {
        // Five pictures of 0.1 s make a jump of half a second. While the fish is out of sight its
        // first picture is put back, so the last step, a fade of 1 s, brings in the resting fish
        // and not the end of the dive.
        return d::playVanishReset(d::frames("fishSafari.plist", d::framesUp("anim1_", 1, 5), 0.1f),
                                  d::frames("fishSafari.plist", {"anim1_1"}, 0.1f),
                                  a::FadeIn::create(1.f));
    });
}

}  // namespace game

// The spooky theme: the moon and the house painted into the background, the flying witch, the
// clouds, the windows that open with a knock, a spider, a monster peeking out, the pumpkin
// that lights up and a lollipop that spins.
#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/touch/KOVAS_TouchObject.h"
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

// Works on two parents. What belongs to the painted picture (moon, house, windows, peeking
// monster) hangs on sfondoPuzzle in picture coordinates and is stretched with it; the rest hangs
// on the page, with converted points and heights taken from the screen. loadAnimazioni has made
// sure that both parents exist.
void PuzzleSelector::loadScene_Monster(Node* page) {
    const d::ScenePlacement at{screenSize, sfondoPuzzle->getContentSize()};
    const float W = screenSize.width, H = screenSize.height;
    const float sx = sfondoPuzzle->getScaleX(), sy = sfondoPuzzle->getScaleY();
    const float u = (sx + sy) / 2;
    // A child's scale is multiplied by its parent's, so dividing by sx and sy cancels the uneven
    // stretch. With sx = 1.2 and sy = 1.0, u is 1.1; the moon gets about 0.917 by 1.1 and appears
    // at 1.1 both ways, still round.
    if (engine::scene::Sprite* moon = d::makeSprite("luna_spooky.png")) {
        // Undistorted, at the background's average stretch.
        moon->setScale(u / sx, u / sy);
        moon->setPosition(165, 550);
        sfondoPuzzle->addChild(moon);
    }
    // Added after the moon at the same order, so the house is drawn in front where the two
    // overlap. It gets no scale of its own and stretches with the background it has to fit.
    if (engine::scene::Sprite* house = d::makeSprite("casa_spooky.png")) {
        house->setPosition(209, 391);
        sfondoPuzzle->addChild(house);
    }
    witchHome = at.picturePoint(178, 573);
    // Centred across the screen, with the height kept in proportion to the picture: for a picture
    // 600 high on a screen 300 high, y is 300 x 563 / 600 = 281.5.
    cloudsHome = {0.5f * W, H * 563 / sfondoPuzzle->getContentSize().height};
    d::addTapRows(page, this,
                  {
                      {"sanim7_monster.png", witchHome, H / 6,
                       KOVAS_selector(&PuzzleSelector::stregaAnimation_Monster)},
                      {"sanim10_monster.png", cloudsHome, H / 10,
                       KOVAS_selector(&PuzzleSelector::nuvoleAnimation_Monster)},
                      {"sanim11_monster.png", at.picturePoint(80, 509), H / 10, nullptr},
                  });
    // Order 1 puts the windows above the house, which was added to the same parent at the default
    // order. rememberingToggle later looks up the overlay as the child with tag 1, so the number
    // given here has to match it.
    d::addHiddenOverlay(d::addTapRow(sfondoPuzzle, this,
                                     {"sanim4_monster.png",
                                      {245, 372},
                                      0.f,
                                      KOVAS_selector(&PuzzleSelector::finestreAnimation_Monster),
                                      nullptr,
                                      {0.5f, 0.5f},
                                      1}),
                        "sanim3_monster.png", 1);
    // Matches the overlay that was just built hidden; the next tap must be one that opens.
    windowsOpen = false;
    d::addTapRow(page, this,
                 {"sanim2_monster.png", at.picturePoint(780, 590), 0.25f * H,
                  KOVAS_selector(&PuzzleSelector::ragnoAnimation_Monster)});
    // Hidden, yet a tap on its spot makes it peek out.
    if (kovas::KOVAS_TouchObject* peeker =
            d::addTapRow(sfondoPuzzle, this,
                         {"anim1_2_monster.png",
                          {904, 426},
                          0.f,
                          KOVAS_selector(&PuzzleSelector::mostroVerdeAnimation_Monster),
                          nullptr,
                          {0.5f, 0.5f},
                          1}))
        peeker->setOpacity(0);
    d::addHiddenOverlay(d::addTapRow(page, this,
                                     {"sanim6_monster.png", at.picturePoint(100, 220), H / 3.5f,
                                      KOVAS_selector(&PuzzleSelector::zuccaAnimation_Monster)}),
                        "sanim5_monster.png", 1);
    // Reset for the same reason as windowsOpen: the lit picture starts hidden with each load.
    pumpkinLit = false;
    d::addTapRow(page, this,
                 {"sanim1_monster.png", at.picturePoint(957, 147), 0.12f * H,
                  KOVAS_selector(&PuzzleSelector::leccaleccaAnimation_Monster)});
}

void PuzzleSelector::stregaAnimation_Monster(engine::core::Ref* sender) {
    const engine::core::Size window = screenSize;
    const Vec2 home = witchHome;
    d::animateTap(sender, "strega_volante.mp3", [window, home](Node& n) {
        // The target is the top right corner, raised by the witch's own height, so that her lower
        // side is at or above the screen's top when she arrives. She comes back to witchHome, the
        // point stored at load, not to wherever she is when tapped.
        const Vec2 away(window.width, window.height + n.getBoundingBox().size.height);
        return d::flyAwayAndBack(d::ein(a::MoveTo::create(3.f, away), 2.f), true, 1.f, home);
    });
}

void PuzzleSelector::nuvoleAnimation_Monster(engine::core::Ref* sender) {
    const Vec2 home = cloudsHome;
    d::animateTap(sender, "vento.mp3", [home](Node& n) {
        const Vec2 away(-n.getBoundingBox().size.width, n.getPositionY());
        return d::flyAwayAndBack(d::ein(a::MoveTo::create(3.f, away), 2.f), true, 1.f, home);
    });
}

// Shared by the windows and the pumpkin. The flag and the sound id come in by reference, so each
// object keeps its own pair from tap to tap. With the windows closed, a tap plays the knock, shows
// the overlay and sets the flag; the next tap cuts off the knock if it still sounds, plays the
// door, hides the overlay and clears the flag. A sender that is no node, or has no sprite with tag
// 1, changes nothing.
void PuzzleSelector::rememberingToggle(engine::core::Ref* sender, bool& flag, int& effectId,
                                       const char* showSound, const char* hideSound) {
    auto* node = dynamic_cast<Node*>(sender);
    auto* overlay = node ? dynamic_cast<engine::scene::Sprite*>(node->getChildByTag(1)) : nullptr;
    // A tap on a busy overlay is dropped before the sound or the flag is touched, so the flag
    // stays in step with the picture.
    if (!overlay || d::busy(overlay)) return;
    kovas::KOVAS_AudioEngine* audio = kovas::KOVAS_AudioEngine::sharedInstance();
    // The old sound must be stopped before the next line overwrites its id, the only handle to it
    // kept here.
    audio->stopEffect(effectId);
    effectId = audio->playEffect(flag ? hideSound : showSound);
    overlay->runAction(flag ? d::hide() : d::show());
    // Flipped last, because the choice of sound and the choice of action both read the state from
    // before the tap.
    flag = !flag;
}

void PuzzleSelector::finestreAnimation_Monster(engine::core::Ref* sender) {
    rememberingToggle(sender, windowsOpen, windowsEffectId, "toctoc_dindon.mp3", "porta.mp3");
}

void PuzzleSelector::ragnoAnimation_Monster(engine::core::Ref* sender) {
    const float drop = screenSize.height / 25;
    d::animateTap(sender, "serpente.mp3", [drop](Node& n) {
        // The resting point is read at the tap and used as both start and end. On a screen 750
        // high the spider drops 30 and climbs back.
        const Vec2 at = n.getPosition();
        return d::thereAndBack(at, {at.x, at.y - drop}, 1.5f);
    });
}

void PuzzleSelector::mostroVerdeAnimation_Monster(engine::core::Ref* sender) {
    d::animateTap(sender, "cucu.mp3", [](Node&) {
        // Visible from 2.55 s to 5.05 s after the tap. The sequence ends hidden, as the scene set
        // it up, so the next tap starts from the same state.
        return d::sequence({d::wait(2.55f), d::show(), d::wait(2.5f), d::hide()});
    });
}

void PuzzleSelector::zuccaAnimation_Monster(engine::core::Ref* sender) {
    rememberingToggle(sender, pumpkinLit, pumpkinEffectId, "zucca_grr.mp3", "zucca_buona.mp3");
}

// By the short-way rule the first spin turns 820 degrees and leaves it at 100; every later
// spin turns 720 and ends at the same angle.
void PuzzleSelector::leccaleccaAnimation_Monster(engine::core::Ref* sender) {
    // The first spin covers 820 degrees in 4 s, about 205 a second; later ones cover 720 in the
    // same time, 180 a second.
    d::animateTap(sender, "leccalecca.mp3", [](Node&) { return a::RotateTo::create(4.f, 1180.f); });
}

}  // namespace game

// Dinoland: a front picture over the background with the professor and the pterodactyl behind
// it, an egg that hatches, two coconuts that fall, a chameleon that fades and rolls its eyes,
// and a volcano that erupts. Several of these animate more than the tapped node, so their
// callbacks are written out step by step.
#include "KOVAS/animation/KOVAS_FactoryAnimation.h"
#include "KOVAS/touch/KOVAS_TouchObject.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/PuzzleSelector.h"
#include "game/scenes/PuzzleSelector_impl.h"

namespace game {

using engine::core::Vec2;
using engine::scene::Node;
using engine::scene::Sprite;
using kovas::KOVAS_selector;
using kovas::KOVAS_TouchObject;
namespace d = detail;
namespace a = engine::actions;

namespace {

// The value is the child's tag on the egg and, for 2 to 5, also the number in its picture name:
// kHatchling loads "anim_uovo3.png". Renumbering one means renaming its picture. kShell is a tag
// only, since its picture has a name of its own.
enum EggPart { kCrack = 2, kHatchling = 3, kLookLeft = 4, kLookRight = 5, kShell = 6 };
// Tag and picture number in one, as with the egg; "anim_lapilli3.png" is the tap zone that carries
// these two.
enum Lava { kLavaLeft = 1, kLavaRight = 2 };
constexpr float kPterodactylWobble = 1.9f;
constexpr float kPterodactylLift = 12.f;

// The parts that must all be there and idle for a tap to go ahead.
bool allIdle(std::initializer_list<const Node*> nodes) {
    // A null counts as not idle. One missing picture therefore turns the whole tap into a no-op,
    // and callers may use the pointers they passed here without testing them again.
    for (const Node* node : nodes)
        if (!node || d::busy(node)) return false;
    return true;
}

// A blink of lava: after `delay` it glows for a tenth of a second.
a::FiniteTimeAction* glow(float delay) {
    // Takes `delay` + 0.2 s in all and ends transparent, so several glows can be started on one
    // node together as long as their times do not overlap.
    return d::sequence({d::wait(delay), a::FadeIn::create(0.1f), a::FadeOut::create(0.1f)});
}

// Shakes on its branch, drops to 40 % of the window height, and after `pause` is back.
a::FiniteTimeAction* coconutFall(const Vec2& from, float dx, unsigned shakes, float bottom,
                                 float pause) {
    // Only y changes, so the coconut drops straight down; the exponential curve starts slowly and
    // is fastest at the end. `bottom` is a height in the parent's coordinates, not a distance to
    // fall.
    auto* fall = a::ActionEase::create(a::MoveTo::create(1.f, {from.x, bottom}),
                                       a::EaseCurve::exponentialIn());
    // Hiding comes before the jump so that the return to the branch is not seen. With a pause of 2
    // the coconut stays away for 2 s and is fully back 3 s after landing.
    return d::sequence({d::shake(from, dx, shakes), fall, d::hide(), d::wait(pause),
                        d::jumpTo(from), a::FadeIn::create(1.f)});
}

}  // namespace

// Needs sfondoPuzzle to be set already, since its size and scale are read at once. Nodes added to
// `page` are sized in window units; those added to the background or the front picture use picture
// coordinates and inherit the background's stretch.
void PuzzleSelector::loadScene_Dino(Node* page) {
    const d::ScenePlacement at{screenSize, sfondoPuzzle->getContentSize()};
    const float H = screenSize.height;
    Sprite* front = d::makeSprite("bg_puzzle_dinoland_front_16_10.png");
    if (front) {
        // Lower left corner on lower left corner: as a child of the background the front picture
        // is stretched with it, and the two stay aligned at every window shape.
        front->setAnchorPoint({0.f, 0.f});
        front->setPosition(0.f, 0.f);
        sfondoPuzzle->addChild(front);
    }
    // The background may be stretched differently in x and y. A child scaled by (u / sx, u / sy)
    // cancels that and ends up at u on both axes: with sx = 2 and sy = 1.5, u is 1.75, and 0.875 *
    // 2 = 1.167 * 1.5 = 1.75.
    const float sx = sfondoPuzzle->getScaleX(), sy = sfondoPuzzle->getScaleY();
    const float u = (sx + sy) / 2;

    // The professor peeks out from behind the front picture, undistorted.
    if (front)
        if (KOVAS_TouchObject* prof =
                d::addTapRow(front, this,
                             {"anim_prof.png",
                              {950, 170},
                              0.f,
                              KOVAS_selector(&PuzzleSelector::profAction_Dino),
                              nullptr,
                              {0.5f, 1.f},
                              -1}))
            prof->setScale(u / sx, u / sy);

    eggNode = d::addTapRow(page, this,
                           {"anim_uovo1.png", at.picturePoint(93, 125), H / 5.5f,
                            KOVAS_selector(&PuzzleSelector::uovoAction1_Dino)});
    if (eggNode) {
        if (KOVAS_TouchObject* shadow = KOVAS_TouchObject::create("anim_uovo_ombra.png")) {
            shadow->setScale(eggNode->getScale());
            shadow->setPosition(eggNode->getPosition());
            page->addChild(shadow, -1);
        }
        // These are children of the egg, so they follow its place and scale, and the callbacks
        // find them by tag instead of through more fields.
        for (int part : {kCrack, kHatchling, kLookLeft, kLookRight})
            d::addHiddenOverlay(eggNode, ("anim_uovo" + std::to_string(part) + ".png").c_str(),
                                part);
        if (Sprite* shell = d::addHiddenOverlay(eggNode, "anim_uovo_guscio.png", kShell)) {
            const engine::core::Size egg = eggNode->getBoundingBox().size;
            shell->setAnchorPoint({1.f, 0.f});
            shell->setPosition(egg.width, egg.height + shell->getContentSize().height / 2);
            // The resting scale; uovoAction1_Dino swells the shell to 1 and must set it back to
            // this same value.
            shell->setScale(0.8f);
        }
    }

    // Has no callback of its own: a tap on the first coconut drops both. The assignment also
    // replaces the last page's pointer when creation fails, and the null then makes
    // coccoAction_Dino do nothing.
    if ((coconut2Node = KOVAS_TouchObject::create("anim_cocco2.png"))) {
        d::scaleToHeight(coconut2Node, H / 10);
        coconut2Node->setPosition(at.picturePoint(204, 595));
        page->addChild(coconut2Node);
    }
    coconut1Node = d::addTapRow(page, this,
                                {"anim_cocco1.png", at.picturePoint(184, 575), H / 10,
                                 KOVAS_selector(&PuzzleSelector::coccoAction_Dino)});

    // Cleared first because the old pointers belong to the last page. If the body's picture is
    // missing, the branch below is skipped and the callback finds nulls, not stale nodes.
    lizardNode = nullptr;
    lizardLeftEyesNode = lizardRightEyeNode = nullptr;
    if (Sprite* body = d::makeSprite("anim_lucertola2.png")) {
        d::scaleToHeight(body, H / 3.6f);
        body->setPosition(at.picturePoint(978, 375));
        page->addChild(body);
        // The skin lies exactly over the body, with the same position, anchor and scale, so fading
        // it changes the look without any visible shift.
        lizardNode = d::addTapRow(page, this,
                                  {"anim_lucertola1.png", body->getPosition(), 0.f,
                                   KOVAS_selector(&PuzzleSelector::lucertolaAction_Dino), nullptr,
                                   body->getAnchorPoint()});
        if (lizardNode) lizardNode->setScale(body->getScale());
        if ((lizardLeftEyesNode = d::makeSprite("anim_lucertola_occhi_sx.png"))) {
            lizardLeftEyesNode->setPosition(1, 26);
            body->addChild(lizardLeftEyesNode, -1);
        }
        if (lizardNode && (lizardRightEyeNode = d::makeSprite("anim_lucertola_occhio_dx.png"))) {
            lizardRightEyeNode->setPosition(16, 24);
            lizardNode->addChild(lizardRightEyeNode, 2);
        }
    }
    // The selector outlives the page, so the flag may still be false from an earlier visit while
    // the new skin starts opaque.
    lizardVisible = true;

    // In the front picture's coordinates, as is the flight's target. It is kept in a field because
    // the flight ends by jumping back to it.
    pteroHome = {295, 473};
    if (front)
        if (KOVAS_TouchObject* ptero =
                d::addTapRow(front, this,
                             {"anim_ptero.png",
                              pteroHome,
                              0.f,
                              KOVAS_selector(&PuzzleSelector::pterodattiloAction_Dino),
                              nullptr,
                              {0.5f, 0.5f},
                              -1})) {
            ptero->setScale(u / sx, u / sy);
            kovas::KOVAS_FactoryAnimation::sharedInstance()->runLittleRotationAnimation(
                ptero, kPterodactylWobble, kPterodactylLift,
                kovas::KOVAS_FactoryAnimation::randomLittleRotationDuration(), true);
        }

    // All but invisible, yet the whole crater answers a tap.
    if (KOVAS_TouchObject* volcano =
            d::addTapRow(sfondoPuzzle, this,
                         {"anim_lapilli3.png",
                          {514, 614},
                          0.f,
                          KOVAS_selector(&PuzzleSelector::vulcanoAction_Dino),
                          nullptr,
                          {0.5f, 1.f}})) {
        volcano->setPriorityTouch(1);
        // Also the value vulcanoAction_Dino fades back to, so change both together.
        volcano->setOpacity(2);
        for (int lava : {kLavaLeft, kLavaRight})
            if (Sprite* flow = d::addHiddenOverlay(
                    volcano, ("anim_lapilli" + std::to_string(lava) + ".png").c_str(), lava))
                flow->setPosition(40, 150);
    }
}

void PuzzleSelector::profAction_Dino(engine::core::Ref* sender) {
    // Up 100 picture units, a second's wait, and down again: 2 s in all. The way down aims at the
    // position read at the tap, so repeated taps do not make him creep upwards.
    d::animateTap(sender, "prof_anim.mp3", [](Node& n) {
        const Vec2 at = n.getPosition();
        return d::sequence({d::eio(a::MoveTo::create(0.5f, {at.x, at.y + 100}), 1.4f), d::wait(1.f),
                            d::eio(a::MoveTo::create(0.5f, at), 1.4f)});
    });
}

void PuzzleSelector::uovoAction1_Dino(engine::core::Ref* sender) {
    auto* egg = dynamic_cast<Node*>(sender);
    if (!egg) return;
    Node* crack = egg->getChildByTag(kCrack);
    Node* hatchling = egg->getChildByTag(kHatchling);
    Node* shell = egg->getChildByTag(kShell);
    // The overlays carry the running actions, not the egg, so they are what must be idle.
    if (!allIdle({crack, hatchling, shell})) return;
    d::playSound("uovo_rotto_anim.mp3");
    crack->runAction(d::sequence({d::wait(0.3f), d::show()}));
    shell->runAction(glow(1.3f));
    // The shell swells while it glows, is transparent again at 1.5 s and shrinks back at 1.8 s, so
    // the sudden change of size is not seen.
    shell->runAction(d::sequence({d::wait(1.3f), a::ScaleTo::create(0.1f, 1.f), d::wait(0.4f),
                                  a::ScaleTo::create(0.f, 0.8f)}));
    // The hatchling appears at 1.3 s and the first look around follows at 2 s. The call runs on a
    // child of the egg.
    hatchling->runAction(
        d::sequence({d::wait(1.3f), d::show(), d::wait(0.7f),
                     a::CallFunc::create([this, egg] { uovoAction2_Dino(egg); })}));
}

void PuzzleSelector::uovoAction2_Dino(engine::core::Ref* sender) {
    auto* egg = dynamic_cast<KOVAS_TouchObject*>(sender);
    if (!egg) return;
    // From the hatching on, every tap on the egg lets the hatchling look around.
    egg->setSelectorPressed(this, KOVAS_selector(&PuzzleSelector::uovoAction2_Dino));
    Node* hatchling = egg->getChildByTag(kHatchling);
    Node* left = egg->getChildByTag(kLookLeft);
    Node* right = egg->getChildByTag(kLookRight);
    // The hatchling is tested for null only: on the first call its own hatching sequence is still
    // running this very callback, and a busy test would refuse it.
    if (!hatchling || !allIdle({left, right})) return;
    d::playSound("uovo_occhi_anim2.mp3");
    // The left look lasts from 0.3 to 1.3 s and the right one from 1.3 to 2.3 s, so one takes over
    // just as the other goes.
    left->runAction(d::sequence({d::wait(0.3f), d::show(), d::wait(1.f), d::hide()}));
    right->runAction(d::sequence({d::wait(1.3f), d::show(), d::wait(1.f), d::hide()}));
    hatchling->runAction(d::sequence({d::wait(2.3f), d::show()}));
}

void PuzzleSelector::coccoAction_Dino(engine::core::Ref*) {
    if (!allIdle({coconut1Node, coconut2Node})) return;
    d::playSound("cocco_anim.mp3");
    const float bottom = screenSize.height / 2.5f;
    // Both are idle here, so the positions read are the resting ones on the branch. Opposite signs
    // and different shake counts keep the pair from moving as one.
    coconut1Node->runAction(coconutFall(coconut1Node->getPosition(), 3.f, 8, bottom, 2.f));
    coconut2Node->runAction(coconutFall(coconut2Node->getPosition(), -3.f, 10, bottom, 1.8f));
}

void PuzzleSelector::lucertolaAction_Dino(engine::core::Ref*) {
    if (!allIdle({lizardNode, lizardRightEyeNode, lizardLeftEyesNode})) return;
    d::playSound("camaleont_anim.mp3");
    // The skin all but vanishes and shows the body below, or comes back.
    lizardNode->runAction(a::FadeTo::create(1.f, lizardVisible ? 1 : 250));
    // Flipped as the fade starts, not when it ends; the idle test above keeps a second tap from
    // reading it halfway.
    lizardVisible = !lizardVisible;
    // Two whole turns leave each eye at the angle it began with. They take 1.6 s against the
    // skin's 1 s, so the eyes decide when the next tap counts.
    lizardRightEyeNode->runAction(d::eio(d::repeat(a::RotateBy::create(0.8f, 360.f), 2), 2.f));
    lizardLeftEyesNode->runAction(d::eio(d::repeat(a::RotateBy::create(0.8f, -360.f), 2), 2.f));
}

// The pterodactyl always runs its idle wobble, so its lock stands in for the busy test.
void PuzzleSelector::pterodattiloAction_Dino(engine::core::Ref* sender) {
    auto* ptero = dynamic_cast<KOVAS_TouchObject*>(sender);
    if (!ptero || ptero->getLocked()) return;
    // Released only by the last step of the sequence below, after flight, pause and fade-in, about
    // 4 s later.
    ptero->setLocked(true);
    d::playSound("ptero_anim2.mp3");
    ptero->runAction(
        d::sequence({d::ein(a::MoveTo::create(2.f, {-200.f, 800.f}), 2.f), d::hide(), d::wait(1.f),
                     d::jumpTo(pteroHome), a::FadeIn::create(1.f),
                     a::CallFunc::create([this, ptero] { endOfPterodattiloAction_Dino(ptero); })}));
}

void PuzzleSelector::endOfPterodattiloAction_Dino(engine::core::Ref* sender) {
    if (auto* ptero = dynamic_cast<KOVAS_TouchObject*>(sender)) ptero->setLocked(false);
}

void PuzzleSelector::vulcanoAction_Dino(engine::core::Ref* sender) {
    auto* zone = dynamic_cast<Node*>(sender);
    if (!zone) return;
    Node* left = zone->getChildByTag(kLavaLeft);
    Node* right = zone->getChildByTag(kLavaRight);
    if (!allIdle({zone, left, right})) return;
    d::playSound("vulcano_anim.mp3");
    const Vec2 at = zone->getPosition();
    const float h = zone->getBoundingBox().size.height;
    // The zone is fully visible from 0.5 to 3.5 s, raised by a third of its height, and is back at
    // its faint rest after 4 s. All four glows fall inside that span.
    zone->runAction(d::sequence({d::jumpTo({at.x, at.y + h / 3}), a::FadeIn::create(0.5f),
                                 d::wait(3.f), a::FadeTo::create(0.5f, 2), d::jumpTo(at)}));
    // Each side blinks twice through two parallel sequences: left at 1 and 2.2 s, right at 1.8 and
    // 3.1 s. Each lasts 0.2 s, so those on one node never meet.
    left->runAction(glow(1.f));
    right->runAction(glow(1.8f));
    left->runAction(glow(2.2f));
    right->runAction(glow(3.1f));
}

}  // namespace game

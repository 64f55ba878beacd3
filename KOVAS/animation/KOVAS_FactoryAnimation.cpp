// The canned animations: each builds its chain of engine actions and hands it to the node.
// Durations, shuffles and random points draw from one 32-bit generator; confetti draws from
// the C library's generator, so a seeded run drops the same shower.
#include "KOVAS/animation/KOVAS_FactoryAnimation.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Liquid.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/actions/RemoveGrid.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Ripple3D.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/SkewTo.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/Waves.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace kovas {

namespace {

using namespace engine::actions;
using engine::core::Size;
using engine::core::Vec2;
using engine::scene::Node;

// Gives nodes ready-made motions: idle swaying, flashes, entrances and exits, card flips and
// shuffles, picture warps and confetti. The usual path is to return on a null node, read its
// present scale or position and the window size, compose timed steps into a sequence or spawn, and
// run that on the node. The calls return at once and the motion plays later, so callbacks and
// their targets must outlive it. Scale targets are multiples of the scale read at the call, so a
// zoom started in the middle of another takes the half-way size as its base.
const Size& window() {
    return engine::scene::Director::getInstance().getWinSize();
}

ActionInterval* eased(ActionInterval* action, EaseCurve curve) {
    return ActionEase::create(action, curve);
}

// The whole chain once, or repeated forever.
Action* onceOrForever(FiniteTimeAction* chain, bool repeatForever) {
    if (repeatForever) return RepeatForever::create(chain);
    return chain;
}

// u in [0, 1) from the C library's generator.
float unitRandom() {
    // The factor is 1 / 2^31, which suits a RAND_MAX of 2^31 - 1; with a smaller RAND_MAX the
    // results would crowd near 0.
    return static_cast<float>(std::rand()) * (1.f / 2147483648.f);
}

// Whole-number coordinates with both ends included: a window 1024 wide gives x from 0 to 1024. The
// x value is drawn before the y value.
Vec2 randomPoint() {
    const Size& w = window();
    const auto r = [](int range) {
        return static_cast<float>(KOVAS_FactoryAnimation::randomInteger() %
                                  static_cast<std::uint32_t>(range + 1));
    };
    const float x = r(static_cast<int>(w.width));
    return {x, r(static_cast<int>(w.height))};
}

}  // namespace

// Created on first use and not released, so actions that hold `this` can still call it at any
// later time.
KOVAS_FactoryAnimation* KOVAS_FactoryAnimation::sharedInstance() {
    static KOVAS_FactoryAnimation* instance = new KOVAS_FactoryAnimation();
    return instance;
}

// One generator for all callers, seeded once from the system, so these draws differ from run to
// run. It is advanced without a lock, so calls belong on one thread.
std::uint32_t KOVAS_FactoryAnimation::randomInteger() {
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<std::uint32_t>(generator());
}

float KOVAS_FactoryAnimation::randomLittleRotationDuration() {
    // The remainder is 0 to 30, so the result lies between 4.60 and 4.90 seconds in steps of 0.01.
    return static_cast<float>(randomInteger() % 31 + 460) / 100.f;
}

// Two halves of bobbing and four quarters of turning last equally long, and both add up to zero,
// so a repeat joins on without a jump. With duration 4.8, lift 10 and angle 3, the node rises for
// 2.4 s and sinks for 2.4 s while it turns 0, 3, 0, 3, 0 in steps of 1.2 s.
void KOVAS_FactoryAnimation::runLittleRotationAnimation(Node* node, float angle, float lift,
                                                        float duration, bool repeatForever) {
    if (!node) return;
    const EaseCurve sine = EaseCurve::sineInOut();
    auto* bob = Sequence::create({eased(MoveBy::create(duration / 2, {0.f, lift}), sine),
                                  eased(MoveBy::create(duration / 2, {0.f, -lift}), sine)});
    auto* wobble = Sequence::create({eased(RotateBy::create(duration / 4, angle), sine),
                                     eased(RotateBy::create(duration / 4, -angle), sine),
                                     eased(RotateBy::create(duration / 4, angle), sine),
                                     eased(RotateBy::create(duration / 4, -angle), sine)});
    Action* action = onceOrForever(Spawn::create({bob, wobble}), repeatForever);
    // The tag sits on the outermost action, the one the node runs, so the whole motion can be
    // found and stopped by it.
    action->setTag(kLittleRotationTag);
    node->runAction(action);
}

void KOVAS_FactoryAnimation::runLittleRotationAnimation(Node* node, float angle, float lift,
                                                        bool repeatForever) {
    // A fresh duration per call lets nodes that start together drift out of step.
    runLittleRotationAnimation(node, angle, lift, randomLittleRotationDuration(), repeatForever);
}

void KOVAS_FactoryAnimation::runLittleTranslationAnimation(Node* node, float dx) {
    if (!node) return;
    // The full swing takes 5.60 to 7.90 seconds, so each way lasts 2.80 to 3.95.
    const float half = 0.5f * static_cast<float>(randomInteger() % 231 + 560) / 100.f;
    const EaseCurve sine = EaseCurve::sineInOut();
    node->runAction(
        RepeatForever::create(Sequence::create({eased(MoveBy::create(half, {dx, 0.f}), sine),
                                                eased(MoveBy::create(half, {-dx, 0.f}), sine)})));
}

void KOVAS_FactoryAnimation::runFlashAnimation(Node* node) {
    // Tag 0 means untagged, as only tags above 0 are set.
    runFlashAnimation(node, 0);
}

// The fades of zero length switch the opacity at once: shown for 0.2 s, hidden for 0.2 s, shown
// for 0.2 s, then hidden. The node ends transparent, so whoever wants to see it again must restore
// its opacity.
void KOVAS_FactoryAnimation::runFlashAnimation(Node* node, int tag) {
    if (!node) return;
    auto* flash =
        Sequence::create({FadeIn::create(0.f), DelayTime::create(0.2f), FadeOut::create(0.f),
                          DelayTime::create(0.2f), FadeIn::create(0.f), DelayTime::create(0.2f),
                          FadeOut::create(0.f)});
    if (tag > 0) flash->setTag(tag);
    node->runAction(flash);
}

void KOVAS_FactoryAnimation::runBouncingIn(Node* node, int /*direction*/, const Vec2& target) {
    if (!node) return;
    // Starts a full node height above the top edge and at the middle of the window, whatever x the
    // target has. The position is in the parent's space, so this assumes a parent that lines up
    // with the window.
    node->setPosition(window().width * 0.5f, window().height + node->getBoundingBox().size.height);
    node->runAction(Sequence::create(
        {DelayTime::create(0.2f), eased(MoveTo::create(0.7f, target), EaseCurve::bounceOut())}));
}

// Same path and timing as runBouncingIn, but the back curve first draws the node away from the
// target before it comes in, and there is no bounce at the end.
void KOVAS_FactoryAnimation::runAnimIn(Node* node, int /*direction*/, const Vec2& target) {
    if (!node) return;
    node->setPosition(window().width * 0.5f, window().height + node->getBoundingBox().size.height);
    node->runAction(Sequence::create(
        {DelayTime::create(0.2f), eased(MoveTo::create(0.7f, target), EaseCurve::backIn())}));
}

// The exits assume a node anchored at its centre. In a 1024 x 768 window, a node 200 high leaves
// at y = 868 for the top or -100 for the bottom, and at x = 2560 or -1536 for the sides, two
// window widths from the middle.
void KOVAS_FactoryAnimation::runAnimOut(Node* node, int direction, float duration,
                                        KOVAS_CallbackMethod callback,
                                        engine::core::Ref* callbackTarget) {
    if (!node) return;
    const Size& w = window();
    const float h = node->getBoundingBox().size.height;
    Vec2 exit;
    switch (direction) {
        case ANIM_DIR_TOP:
            exit = {0.5f * w.width, w.height + 0.5f * h};
            break;
        case ANIM_DIR_BOTTOM:
            exit = {0.5f * w.width, -0.5f * h};
            break;
        case ANIM_DIR_RIGHT:
            exit = {2.5f * w.width, 0.5f * w.height};
            break;
        case ANIM_DIR_LEFT:
            exit = {-1.5f * w.width, 0.5f * w.height};
            break;
        default:
            break;
    }
    FiniteTimeAction* then = nullptr;
    // Both the method and its target are needed for a callback. The target is held as a plain
    // pointer, so it must still exist when the move ends.
    if (callback && callbackTarget)
        then = CallFunc::create([callback, callbackTarget] { (callbackTarget->*callback)(); });
    node->runAction(
        Sequence::create({eased(MoveTo::create(duration, exit), EaseCurve::backIn()), then}));
}

// The delay runs as an action of the node itself, so stopping the node's actions also cancels the
// callback.
void KOVAS_FactoryAnimation::runFunctionAfter(float delay, KOVAS_CallbackMethod callback,
                                              Node* node) {
    if (!node || !callback) return;
    node->runAction(Sequence::create(
        {DelayTime::create(delay), CallFunc::create([callback, node] { (node->*callback)(); })}));
}

// The first half turns the card from 0 to 90 degrees while it grows to 1.15 times its size and
// darkens; the second half undoes the growth and the tint. At the change-over the card is edge-on,
// so midAction can swap its picture unseen.
void KOVAS_FactoryAnimation::runFlipOrbit(Node* node, FiniteTimeAction* midAction,
                                          FiniteTimeAction* endAction) {
    if (!node) return;
    const EaseCurve curve = EaseCurve::inOut(1.8f);
    const float sx = node->getScaleX(), sy = node->getScaleY();
    auto* tint = TintBy::create(0.3f, -200, -200, -200);
    auto* first =
        Spawn::create({eased(OrbitCamera::create(0.3f, 0.0001f, 0.f, 0.f, 90.f, 0.f, 0.f), curve),
                       ScaleTo::create(0.3f, 1.15f * sx, 1.15f * sy), tint});
    // Picks up at 270 degrees rather than 90 and turns on to 360, so the card comes to rest facing
    // front and not mirrored.
    auto* second =
        Spawn::create({eased(OrbitCamera::create(0.3f, 0.0001f, 0.f, 270.f, 90.f, 0.f, 0.f), curve),
                       ScaleTo::create(0.3f, sx, sy), tint->reverse()});
    runFlip(node, first, second, midAction, endAction);
}

// Squeezes the width to 0 under a slight skew and opens it again on the other side. The scale is
// read at the call, so a second flip starts from -sx and ends at sx.
void KOVAS_FactoryAnimation::runFlipSkew(Node* node, FiniteTimeAction* midAction,
                                         FiniteTimeAction* endAction) {
    if (!node) return;
    const EaseCurve curve = EaseCurve::inOut(1.8f);
    const float sx = node->getScaleX(), sy = node->getScaleY();
    auto* tint = TintBy::create(0.3f, -200, -200, -200);
    auto* first = Spawn::create({eased(SkewTo::create(0.3f, 0.f, 15.f), curve),
                                 eased(ScaleTo::create(0.3f, 0.f, sy), curve), eased(tint, curve)});
    // The card ends mirrored, so its back picture reads the right way round.
    auto* second = Spawn::create({eased(ScaleTo::create(0.3f, -sx, sy), curve),
                                  eased(SkewTo::create(0.3f, 0.f, 0.f), curve),
                                  eased(tint->reverse(), curve)});
    runFlip(node, first, second, midAction, endAction);
}

// Does not test the node; both callers have done so. midAction runs between the halves, when the
// card is at its thinnest, and endAction after the card has settled.
void KOVAS_FactoryAnimation::runFlip(Node* node, FiniteTimeAction* firstHalf,
                                     FiniteTimeAction* secondHalf, FiniteTimeAction* midAction,
                                     FiniteTimeAction* endAction) {
    funcPlayEffect("flipcard.mp3");
    node->runAction(Sequence::create({firstHalf, midAction, secondHalf, endAction}));
}

void KOVAS_FactoryAnimation::runZoomInOut(Node* node, float delay, bool repeatForever) {
    if (!node) return;
    const EaseCurve curve = EaseCurve::inOut(2.f);
    const float sx = node->getScaleX(), sy = node->getScaleY();
    // The delay is part of the chain, so when repeating it comes before each pulse: a delay of 2
    // gives a period of 3.2 seconds.
    auto* chain = Sequence::create({DelayTime::create(delay),
                                    eased(ScaleTo::create(0.6f, 1.05f * sx, 1.05f * sy), curve),
                                    eased(ScaleTo::create(0.6f, sx, sy), curve)});
    node->runAction(onceOrForever(chain, repeatForever));
}

void KOVAS_FactoryAnimation::runRotationLeftRight(Node* node, float delay, bool repeatForever) {
    if (!node) return;
    // The angles are absolute, so the node ends upright whatever its rotation was before. The
    // middle swing covers 16 degrees in 0.8 s, twice the way of the outer ones in twice the time.
    auto* chain = Sequence::create({DelayTime::create(delay),
                                    eased(RotateTo::create(0.4f, 8.f), EaseCurve::in(2.f)),
                                    eased(RotateTo::create(0.8f, -8.f), EaseCurve::out(2.f)),
                                    eased(RotateTo::create(0.4f, 0.f), EaseCurve::in(2.f))});
    node->runAction(onceOrForever(chain, repeatForever));
}

void KOVAS_FactoryAnimation::runShuffleCards(const std::vector<Node*>& nodes) {
    runShuffle(nodes, false);
}

void KOVAS_FactoryAnimation::runShuffleCardsWithOrigin(const std::vector<Node*>& nodes) {
    runShuffle(nodes, true);
}

// Deals the nodes out over the places they held at the call, each place getting one node. The
// places are all read before the first move starts. An empty list moves nothing but still plays
// the sound.
void KOVAS_FactoryAnimation::runShuffle(const std::vector<Node*>& nodes, bool throughCentre) {
    std::vector<Vec2> slots;
    for (Node* node : nodes)
        slots.push_back(node ? node->getPosition() : Vec2());
    std::vector<Node*> pool = nodes;
    const EaseCurve curve = EaseCurve::inOut(2.f);
    const Vec2 centre(window().width * 0.5f, window().height * 0.5f);
    for (const Vec2& slot : slots) {
        // The pool loses one node per slot and starts with as many nodes as slots, so its size is
        // not 0 here. With A, B, C and picks 1, 1, 0, the slots receive B, C, A.
        const std::size_t pick = randomInteger() % pool.size();
        Node* node = pool[pick];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
        if (!node) continue;
        // The way through the centre takes 1.6 seconds, the direct one 0.8.
        if (throughCentre)
            node->runAction(Sequence::create({eased(MoveTo::create(0.8f, centre), curve),
                                              eased(MoveTo::create(0.8f, slot), curve)}));
        else
            node->runAction(MoveTo::create(0.8f, slot));
    }
    funcPlayEffect("shuffling.mp3");
}

// Stops at opacity 50, not 0, so the node stays faintly visible at half its size. The scaling ends
// 0.2 s before the fade.
void KOVAS_FactoryAnimation::runZoomFadeOut(Node* node) {
    if (!node) return;
    const EaseCurve curve = EaseCurve::inOut(2.f);
    node->runAction(Spawn::create(
        {eased(FadeTo::create(0.8f, 50), curve),
         eased(ScaleTo::create(0.6f, 0.5f * node->getScaleX(), 0.5f * node->getScaleY()), curve)}));
}

// Undoes runZoomFadeOut, since half and double cancel out, but only once that has finished: called
// when the scale has come down to 0.75, it would end at 1.5.
void KOVAS_FactoryAnimation::runZoomFadeIn(Node* node) {
    if (!node) return;
    const EaseCurve curve = EaseCurve::inOut(2.f);
    node->runAction(Spawn::create(
        {eased(FadeTo::create(0.8f, 255), curve),
         eased(ScaleTo::create(0.6f, 2.f * node->getScaleX(), 2.f * node->getScaleY()), curve)}));
}

void KOVAS_FactoryAnimation::runRippple3d(Node* node) {
    if (!node) return;
    const Size& w = window();
    // One tile per window point would be a million tiles; the rings look the same on a grid
    // of a few thousand.
    const int cols = std::clamp(static_cast<int>(w.width), 1, kRippleMaxCols);
    const int rows = std::clamp(static_cast<int>(w.height), 1, kRippleMaxRows);
    // The ripple is placed in the node's own space, so the middle of the window is converted
    // first; for a moved or scaled node the two differ.
    const Vec2 centre = node->convertToNodeSpace({w.width * 0.5f, w.height * 0.5f});
    // The warp ends lifted off its rest, so the grid goes with it.
    node->runAction(
        Sequence::create({eased(Ripple3D::create(2.f, cols, rows, centre, w.height * 0.5f, 4, 2.f),
                                EaseCurve::inOut(2.f)),
                          RemoveGrid::create()}));
}

void KOVAS_FactoryAnimation::runWaveAnimation(Node* node, float duration, int waves,
                                              float amplitude, float delay, bool repeatForever) {
    if (!node) return;
    auto* wave = Waves::create(duration, 15, 10, waves, amplitude);
    // Repeating, the picture swings on without coming to rest, so it keeps its grid.
    if (repeatForever)
        node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(delay), wave})));
    else
        node->runAction(Sequence::create({DelayTime::create(delay), wave, RemoveGrid::create()}));
}

void KOVAS_FactoryAnimation::runLiquidAnimation(Node* node, float duration, float delay,
                                                bool repeatForever) {
    if (!node) return;
    // The grid stays on for a further `duration` after the warp before it is removed. With delay 1
    // and duration 2 a round takes 5 seconds, and when repeating each round removes the grid
    // again.
    node->runAction(onceOrForever(
        Sequence::create({DelayTime::create(delay), Liquid::create(duration, 32, 24, 1, 20.f),
                          DelayTime::create(duration), RemoveGrid::create()}),
        repeatForever));
}

// Grows the node by a third, sends it through five stops and back home, then shrinks it again. Six
// hops of 0.2 s between two scalings of 0.5 s make 2.2 seconds.
void KOVAS_FactoryAnimation::runWinAnimation(Node* node) {
    if (!node) return;
    const float sx = node->getScaleX(), sy = node->getScaleY();
    // Position and scale are read before anything runs, because the last hop and the last scaling
    // return to them.
    const Vec2 home = node->getPosition();
    const int z = node->getLocalZOrder();
    node->setLocalZOrder(99);
    const EaseCurve curve = EaseCurve::inOut(2.f);
    const auto hop = [curve](const Vec2& to) { return eased(MoveTo::create(0.2f, to), curve); };
    const Vec2 centre(window().width * 0.5f, window().height * 0.5f);
    // The points are drawn in the order the dancer visits them.
    auto* a = hop(randomPoint());
    auto* b = hop(randomPoint());
    auto* c = hop(centre);
    auto* d = hop(randomPoint());
    auto* e = hop(randomPoint());
    node->runAction(Sequence::create({ScaleTo::create(0.5f, 1.33f * sx, 1.33f * sy), a, b, c, d, e,
                                      hop(home), ScaleTo::create(0.5f, sx, sy)}));
    node->setLocalZOrder(z);
}

void KOVAS_FactoryAnimation::funcPlayEffect(const std::string& file) {
    KOVAS_AudioEngine::sharedInstance()->playEffect(file);
}

void KOVAS_FactoryAnimation::runGlitter(Node* node) {
    runConfetti(node, kGlitterPieces, 1.f);
}

void KOVAS_FactoryAnimation::runLongGlitter(Node* node) {
    // A window 1536 high gives f = 0.5, one 768 high gives 1.
    runConfetti(node, kLongGlitterPieces, 768.f / window().height);
}

// The short shower cuts its pieces at their nominal size; the long one shrinks the strips by
// `f` = 768 / window height, all but the width, which is 128 / (f + 3).
void KOVAS_FactoryAnimation::runConfetti(Node* node, int pieces, float f) {
    // Drops the pieces as sprites in one batch under the node, each with its own fall, flutter and
    // removal.
    if (!node) return;
    auto* batch =
        engine::scene::SpriteBatchNode::create("coriandoli2.png", static_cast<std::size_t>(pieces));
    if (!batch) return;
    node->addChild(batch, kGlitterZOrder);
    // The kind of shower is told from the piece count alone, so the two counts must differ.
    const bool shortShower = pieces == kGlitterPieces;
    // At f = 0.5 the long shower cuts pieces 128 / 3.5 = 36.57 wide and 54 high.
    const float width = shortShower ? 32.f : 128.f / (f + 3.f);
    const float height = shortShower ? 27.f : 27.f / f;
    const Size& w = window();
    // The random draws follow a fixed order, from b and fall through the start point and drop to
    // the flutter time and rotation. Swapping two of these lines changes the shower that a given
    // seed yields.
    for (int i = 0; i < pieces; ++i) {
        float strip = 0.f, b = 0.f;
        // Two fifths, two fifths and one fifth: of 100 pieces, 0 to 39 take the first strip, 40 to
        // 79 the second and the rest the strip at x = 0. The size factor b grows from group to
        // group, with ranges of about 0.28 to 0.35, 0.34 to 0.425 and 0.4 to 0.5.
        if (i < pieces * 2 / 5) {
            strip = 85.33f / f;
            b = 0.35f - 0.07f * unitRandom();
        } else if (i < pieces * 4 / 5) {
            strip = 42.67f / f;
            b = 0.425f - 0.085f * unitRandom();
        } else {
            b = 0.5f - 0.1f * unitRandom();
        }
        // Each fall lasts 4 to 6 seconds.
        const float fall = 2.f * unitRandom() + 4.f;
        auto* piece = engine::scene::Sprite::createWithTexture(batch->getTexture(),
                                                               {strip, 0.f, width, height});
        if (!piece) continue;
        // Starting 1 to 3.5 window heights up spreads the arrival of the pieces over time.
        const float y0 = w.height + 2.5f * w.height * unitRandom();
        const float x0 = w.width * unitRandom() - 20.f;
        piece->setPosition(x0, y0);
        const float dx = 160.f * unitRandom() - 80.f;
        // The drop exceeds the start height, so the piece ends below the bottom edge: from 1000 it
        // falls 1100 to 1180 and stops between -100 and -180. Sideways it drifts up to 80 points
        // either way.
        const Vec2 drop(dx, -1.1f * y0 - 80.f * unitRandom());
        piece->setScale(1.5f * b);
        const float t = 1.2f - 0.3f * unitRandom();
        // Swinging the x scale between -1.5b and 1.5b while the height stays the same looks like a
        // strip of paper turning over.
        auto* flutter = RepeatForever::create(Sequence::create(
            {ScaleTo::create(t, -1.5f * b, 1.5f * b), ScaleTo::create(t, 1.5f * b, 1.5f * b)}));
        // stopGlitter finds the endless flutter by this tag.
        flutter->setTag(kGlitterFlutterTag);
        piece->runAction(flutter);
        // The callback runs as the piece's own action, so the piece still exists when it is
        // called. It also holds `this`, so the factory must last until the final piece is down.
        piece->runAction(Sequence::create(
            {MoveBy::create(fall, drop), CallFunc::create([this, piece] { stopGlitter(piece); })}));
        piece->setRotation(360.f * unitRandom());
        batch->addChild(piece);
    }
}

// Ends the flutter, which would not finish by itself, and then takes the piece out of the batch.
void KOVAS_FactoryAnimation::stopGlitter(Node* piece) {
    if (!piece) return;
    piece->stopActionByTag(kGlitterFlutterTag);
    piece->removeFromParentAndCleanup(true);
}

}  // namespace kovas

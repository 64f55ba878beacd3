// The shared building blocks of the theme scenes: object making with its failure logging, and
// the recurring shapes of the tap animations.
#include "game/scenes/PuzzleSelector_impl.h"

#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/touch/KOVAS_TouchObject.h"
#include "KOVAS/touch/KOVAS_TouchObjectShadow.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace game::detail {

namespace {

using namespace engine::actions;
using engine::scene::Node;

constexpr const char* kTag = "scene";

// Last step of both makers. A null from a failed create passes straight through, so neither maker
// has to stop before calling it.
kovas::KOVAS_TouchObject* configured(kovas::KOVAS_TouchObject* object, engine::core::Ref* target,
                                     kovas::KOVAS_SenderMethod callback) {
    if (!object) return nullptr;
    object->setDiscardTouchOnAlphaChannel(false);
    object->setPriorityTouch(0);
    object->setSelectorPressed(target, callback);
    return object;
}

}  // namespace

kovas::KOVAS_TouchObject* makeTapObject(const char* picture, engine::core::Ref* target,
                                        kovas::KOVAS_SenderMethod callback) {
    return configured(kovas::KOVAS_TouchObject::create(picture), target, callback);
}

// The frame is looked up by its name alone, so the sheet has to be in the cache before the object
// is created; the sheet's name is used again only in the warning.
kovas::KOVAS_TouchObject* makeFrameTapObject(const char* sheet, const char* frame,
                                             engine::core::Ref* target,
                                             kovas::KOVAS_SenderMethod callback) {
    // A missing sheet is logged by the cache itself.
    if (!engine::render::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet))
        return nullptr;
    auto* object = kovas::KOVAS_TouchObjectShadow::createWithSpriteFrameName(frame);
    if (!object)
        engine::core::logWarning(engine::core::LogCode::AssetMissing, kTag,
                                 std::string("no frame ") + frame + " in " + sheet);
    return configured(object, target, callback);
}

kovas::KOVAS_TouchObject* addTapRow(Node* parent, engine::core::Ref* target, const TapRow& row) {
    kovas::KOVAS_TouchObject* object =
        row.sheet ? makeFrameTapObject(row.sheet, row.picture, target, row.callback)
                  : makeTapObject(row.picture, target, row.callback);
    if (!object) return nullptr;
    // Height 0 means the row asks for no scaling, so the object keeps the scale it was created
    // with.
    if (row.height > 0.f) scaleToHeight(object, row.height);
    object->setAnchorPoint(row.anchor);
    object->setPosition(row.position);
    parent->addChild(object, row.z);
    return object;
}

void addTapRows(Node* parent, engine::core::Ref* target, std::initializer_list<TapRow> rows) {
    for (const TapRow& row : rows)
        addTapRow(parent, target, row);
}

engine::scene::Sprite* makeSprite(const char* picture) {
    return engine::scene::Sprite::create(picture);
}

// The factor comes from the node's content height: a content height of 200 and a wanted 50 give
// scale 0.25. A node without height keeps its scale, which also avoids dividing by zero.
void scaleToHeight(Node* node, float height) {
    const float own = node->getContentSize().height;
    if (own > 0.f) node->setScale(height / own);
}

// Opacity 0 rather than absence keeps the overlay findable as a child. toggleOverlay looks for tag
// 1, so an overlay meant for it must be added with that tag.
engine::scene::Sprite* addHiddenOverlay(Node* parent, const char* picture, int tag) {
    engine::scene::Sprite* overlay = parent ? makeSprite(picture) : nullptr;
    if (!overlay) return nullptr;
    overlay->setAnchorPoint({0.f, 0.f});
    overlay->setPosition(0.f, 0.f);
    overlay->setOpacity(0);
    parent->addChild(overlay, 1, tag);
    return overlay;
}

bool busy(const Node* node) {
    return node->getNumberOfRunningActions() > 0;
}

void playSound(const char* sound) {
    kovas::KOVAS_AudioEngine::sharedInstance()->playEffect(sound);
}

// The chain is built before the sound so that a null chain ends the tap silently. `chain` is
// called before this returns and is not kept, so callers may capture their locals by reference, as
// playFrames does.
void animateTap(engine::core::Ref* sender, const char* sound,
                const std::function<FiniteTimeAction*(Node&)>& chain) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node || busy(node)) return;
    FiniteTimeAction* action = chain(*node);
    if (!action) return;
    playSound(sound);
    node->runAction(action);
}

// `shown` is the caller's state and must start false to match the opacity 0 of addHiddenOverlay.
// It flips as soon as the action is started, and the early return leaves it alone, so an ignored
// tap cannot put it out of step with the overlay.
void toggleOverlay(engine::core::Ref* sender, bool& shown) {
    auto* node = dynamic_cast<Node*>(sender);
    Node* overlay = node ? node->getChildByTag(1) : nullptr;
    if (!overlay || busy(overlay)) return;
    playSound("Select.mp3");
    overlay->runAction(shown ? hide() : show());
    shown = !shown;
}

ActionInterval* frames(const char* sheet, const std::vector<std::string>& names, float delay) {
    auto& cache = engine::render::SpriteFrameCache::getInstance();
    // Once the page has read the sheet this is a lookup; its frames stay until the next page.
    if (!cache.addSpriteFramesWithFile(sheet)) return nullptr;
    Animation* animation = Animation::createWithSheetFrames(sheet, names, delay);
    // Only an animation with no frames at all is refused; if some of the names were found, it
    // plays with those.
    if (animation->getFrames().empty()) {
        engine::core::logWarning(engine::core::LogCode::AssetDamaged, kTag,
                                 std::string("none of the animation's frames in ") + sheet);
        return nullptr;
    }
    return Animate::create(animation);
}

void playFrames(engine::core::Ref* sender, const char* sound, const char* sheet,
                const std::vector<std::string>& names, float delay) {
    animateTap(sender, sound, [&](Node&) { return frames(sheet, names, delay); });
}

// The numbers are not padded: prefix "a" from 3 to 5 gives a3, a4, a5. The list is empty when
// `first` is above `last`.
std::vector<std::string> framesUp(const std::string& prefix, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

std::vector<std::string> framesUpThenFirst(const std::string& prefix, int last) {
    std::vector<std::string> names = framesUp(prefix, 1, last);
    names.push_back(prefix + "1");
    return names;
}

// The way down starts at last - 1 so the top frame is not doubled: 3 gives 1, 2, 3, 2, 1, and 1
// gives a single name.
std::vector<std::string> framesUpAndDown(const std::string& prefix, int last) {
    std::vector<std::string> names = framesUp(prefix, 1, last);
    for (int i = last - 1; i >= 1; --i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

ActionInterval* eio(ActionInterval* action, float rate) {
    return ActionEase::create(action, EaseCurve::inOut(rate));
}

ActionInterval* ein(ActionInterval* action, float rate) {
    return ActionEase::create(action, EaseCurve::in(rate));
}

// A fade of zero seconds makes the change at once, yet can still stand as a step in a sequence.
FiniteTimeAction* show() {
    return FadeIn::create(0.f);
}
FiniteTimeAction* hide() {
    return FadeOut::create(0.f);
}
FiniteTimeAction* wait(float seconds) {
    return DelayTime::create(seconds);
}
FiniteTimeAction* jumpTo(const Vec2& position) {
    return Place::create(position);
}

// Entries may be null: flyAwayAndBack passes one for a step it leaves out and relies on it being
// skipped.
ActionInterval* sequence(std::initializer_list<FiniteTimeAction*> steps) {
    return Sequence::create(steps);
}

ActionInterval* repeat(FiniteTimeAction* chain, unsigned times) {
    return Repeat::create(chain, times);
}

ActionInterval* tiltAndBack(float angle, float out, float back) {
    return sequence(
        {eio(RotateTo::create(out, angle), 2.f), eio(RotateTo::create(back, 0.f), 2.f)});
}

// The middle turn covers twice the angle in the same second, so it runs twice as fast: for 10
// degrees the turns are 10, 20 and 10, over 3 s.
ActionInterval* swing(float angle) {
    return sequence({eio(RotateTo::create(1.f, angle), 2.f),
                     eio(RotateTo::create(1.f, -angle), 2.f),
                     eio(RotateTo::create(1.f, 0.f), 2.f)});
}

ActionInterval* pulse(float scale, float factor, float half, bool eased) {
    ActionInterval* grow = ScaleTo::create(half, factor * scale);
    ActionInterval* back = ScaleTo::create(half, scale);
    if (eased) return sequence({eio(grow, 2.f), eio(back, 2.f)});
    return sequence({grow, back});
}

// Each round takes 0.2 s and ends on `at` itself, so repeats do not drift; pass the node's resting
// position.
ActionInterval* shake(const Vec2& at, float dx, unsigned times) {
    return repeat(sequence({MoveTo::create(0.1f, {at.x + dx, at.y}), MoveTo::create(0.1f, at)}),
                  times);
}

// The way out starts wherever the node stands; `from` is only the target of the return, so it
// should be the resting position.
ActionInterval* thereAndBack(const Vec2& from, const Vec2& to, float half) {
    return sequence({eio(MoveTo::create(half, to), 2.f), eio(MoveTo::create(half, from), 2.f)});
}

// The jump home comes after the pause. Without `hideThere` the node keeps its opacity through
// both, so the flight itself should end out of view.
ActionInterval* flyAwayAndBack(FiniteTimeAction* flight, bool hideThere, float pause,
                               const Vec2& home) {
    return sequence(
        {flight, hideThere ? hide() : nullptr, wait(pause), jumpTo(home), FadeIn::create(1.f)});
}

// Either part may be null when frames() fails; refusing the whole chain then keeps the node from
// vanishing without its reset. The reset plays while the node is still hidden, so its length adds
// to the 2 s, and `ending` has to make the node visible again.
ActionInterval* playVanishReset(ActionInterval* main, ActionInterval* reset,
                                FiniteTimeAction* ending) {
    if (!main || !reset) return nullptr;
    return sequence({main, wait(0.1f), hide(), wait(2.f), reset, ending});
}

}  // namespace game::detail

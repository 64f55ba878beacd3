// What the nine theme scenes share: placing objects on the painted background whatever the
// window's shape, making tap objects and hidden overlays, and the building blocks of the tap
// animations (the busy test, frame animations from a sheet, the recurring move and turn
// shapes). Internal to PuzzleSelector's scene files; main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "KOVAS/touch/KOVAS_Selector.h"
#include "KOVAS/touch/KOVAS_TouchObject.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace engine::scene {
class Sprite;
}

namespace game::detail {

using engine::actions::ActionInterval;
using engine::actions::FiniteTimeAction;
using engine::core::Size;
using engine::core::Vec2;

// Maps points of the background picture (pixels from its bottom-left corner) onto the window.
// Both axes are mapped separately, so a point keeps its painted spot on any window shape.
struct ScenePlacement {
    Size screen;   // the selector's window size, W and H
    Size picture;  // the background picture's pixel size, bw and bh

    Vec2 picturePoint(float x, float y) const {
        return {screen.width * x / picture.width, screen.height * y / picture.height};
    }
    // A point `t` picture pixels below the top edge.
    Vec2 pictureFromTop(float x, float t) const {
        return {screen.width * x / picture.width,
                screen.height - screen.height * t / picture.height};
    }
};

// A tap object from a picture, with the rectangle hit test, scene-graph touch order and the
// pressed callback; null, with the picture's name logged, when the picture is missing.
kovas::KOVAS_TouchObject* makeTapObject(const char* picture, engine::core::Ref* target,
                                        kovas::KOVAS_SenderMethod callback);
// The same from a sheet's frame; the sheet is added to the frame cache just before.
kovas::KOVAS_TouchObject* makeFrameTapObject(const char* sheet, const char* frame,
                                             engine::core::Ref* target,
                                             kovas::KOVAS_SenderMethod callback);
// One row of a theme's table: a tap object from a picture, or from the frame `picture` of
// `sheet` when a sheet is named, at `position`, `height` tall (no scale of its own when 0).
struct TapRow {
    const char* picture;
    Vec2 position;
    float height;
    kovas::KOVAS_SenderMethod callback;
    const char* sheet = nullptr;
    Vec2 anchor{0.5f, 0.5f};
    int z = 0;
};
// Makes the row's object and adds it to `parent`; null when its picture, sheet or frame is
// missing (the object is left out).
kovas::KOVAS_TouchObject* addTapRow(engine::scene::Node* parent, engine::core::Ref* target,
                                    const TapRow& row);

// Every row in order, on `parent`.
void addTapRows(engine::scene::Node* parent, engine::core::Ref* target,
                std::initializer_list<TapRow> rows);

// A plain sprite; null, logged, when the picture is missing.
engine::scene::Sprite* makeSprite(const char* picture);
// Scales the node uniformly so that it is `height` tall.
void scaleToHeight(engine::scene::Node* node, float height);
// An invisible picture laid exactly over `parent` (child z 1, tag `tag`, anchor and position
// at the corner); null when the picture is missing.
engine::scene::Sprite* addHiddenOverlay(engine::scene::Node* parent, const char* picture, int tag);

// True while the node runs any action: the tap is ignored.
bool busy(const engine::scene::Node* node);
// The common shape of a tap: unless the node is busy, build its chain, play the sound once and
// run the chain. A chain that cannot be built (a sheet or its frames missing) leaves the node
// still and silent.
void animateTap(engine::core::Ref* sender, const char* sound,
                const std::function<FiniteTimeAction*(engine::scene::Node&)>& chain);
void playSound(const char* sound);
// The overlay toggle of the garden's tree and window: the sender's hidden child tag 1 is
// shown or hidden by `shown`, which then flips; nothing while the overlay still fades.
void toggleOverlay(engine::core::Ref* sender, bool& shown);

// The frames of `sheet`, by name and in order, one `delay` each, played once. The sheet's frames
// are made once and kept by the frame cache until the next scene is set up. Null, logged, when
// the sheet or every frame is missing.
ActionInterval* frames(const char* sheet, const std::vector<std::string>& names, float delay);
// A tap that plays the frames of `sheet` once (see frames below).
void playFrames(engine::core::Ref* sender, const char* sound, const char* sheet,
                const std::vector<std::string>& names, float delay);
// "prefix1" up to "prefixN" and back down to "prefix1" (2N - 1 names).
std::vector<std::string> framesUpAndDown(const std::string& prefix, int last);
// "prefix1" up to "prefixN", then "prefix1" again.
std::vector<std::string> framesUpThenFirst(const std::string& prefix, int last);
// "prefixFirst" to "prefixLast" counting up.
std::vector<std::string> framesUp(const std::string& prefix, int first, int last);

ActionInterval* eio(ActionInterval* action, float rate);
ActionInterval* ein(ActionInterval* action, float rate);
FiniteTimeAction* show();
FiniteTimeAction* hide();
FiniteTimeAction* wait(float seconds);
FiniteTimeAction* jumpTo(const Vec2& position);
ActionInterval* sequence(std::initializer_list<FiniteTimeAction*> steps);
ActionInterval* repeat(FiniteTimeAction* chain, unsigned times);

// Absolute turn to `angle` in `out` seconds and back upright in `back`, both eio(2).
ActionInterval* tiltAndBack(float angle, float out, float back);
// Turns to `angle`, to -`angle` and upright, each in 1 s eio(2).
ActionInterval* swing(float angle);
// Grows to `factor` times `scale` and back, each in `half`; eased eio(2) when asked.
ActionInterval* pulse(float scale, float factor, float half, bool eased);
// [move by (dx, 0) from `at` in 0.1, back to `at` in 0.1] x times.
ActionInterval* shake(const Vec2& at, float dx, unsigned times);
// Eased eio(2) to `to` in `half` and back to `from` in `half`.
ActionInterval* thereAndBack(const Vec2& from, const Vec2& to, float half);
// Flies off along `flight`; hidden there when asked; after `pause` it is back at `home` and
// fades in over 1 s.
ActionInterval* flyAwayAndBack(FiniteTimeAction* flight, bool hideThere, float pause,
                               const Vec2& home);
// The main frames; 0.1 s later hidden for 2 s; the reset frames put the first picture back;
// then `ending` (a show or a fade-in).
ActionInterval* playVanishReset(ActionInterval* main, ActionInterval* reset,
                                FiniteTimeAction* ending);

}  // namespace game::detail

// The framework's catalogue of canned node animations: idle wobbles, rocking, pulses, flashes,
// entrances and exits by the screen edges, card flips and shuffles, confetti. Each operation
// builds a chain of engine actions, starts it on the node and forgets it: the factory keeps no
// record. Main thread only; one instance, created on first use and never destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine::actions {
class FiniteTimeAction;
}
namespace engine::scene {
class Node;
class Sprite;
}  // namespace engine::scene

namespace kovas {

// A method without arguments of the target's class, called back at the end of a chain.
using KOVAS_CallbackMethod = void (engine::core::Ref::*)();

template <typename T>
KOVAS_CallbackMethod KOVAS_callback(void (T::*method)()) {
    return static_cast<KOVAS_CallbackMethod>(method);
}

class KOVAS_FactoryAnimation : public engine::core::Ref {
  public:
    // The screen edge an exit leaves by.
    enum enAnimDirection {
        ANIM_DIR_TOP = 0,
        ANIM_DIR_BOTTOM = 1,
        ANIM_DIR_RIGHT = 2,
        ANIM_DIR_LEFT = 3
    };

    static constexpr int kLittleRotationTag = 556;
    static constexpr int kGlitterFlutterTag = 123;
    static constexpr int kGlitterZOrder = 103;
    static constexpr int kGlitterPieces = 200;
    static constexpr int kLongGlitterPieces = 800;
    // The ripple's grid follows the window's size up to this many tiles.
    static constexpr int kRippleMaxCols = 64;
    static constexpr int kRippleMaxRows = 48;

    static KOVAS_FactoryAnimation* sharedInstance();

    // A uniformly drawn unsigned 32-bit number for durations, shuffles and random points.
    static std::uint32_t randomInteger();
    // (R mod 31 + 460) / 100: 4.60 to 4.90 seconds, the idle wobble's natural length.
    static float randomLittleRotationDuration();

    // Bobs up and down by `lift` while wobbling by +-`angle`, relative to where the node is.
    void runLittleRotationAnimation(engine::scene::Node* node, float angle, float lift,
                                    float duration, bool repeatForever);
    void runLittleRotationAnimation(engine::scene::Node* node, float angle, float lift,
                                    bool repeatForever);
    void runLittleTranslationAnimation(engine::scene::Node* node, float dx);
    // Blinks twice and ends hidden; a positive tag names the sequence.
    void runFlashAnimation(engine::scene::Node* node);
    void runFlashAnimation(engine::scene::Node* node, int tag);
    // Drops in from above the middle of the top edge; `direction` is not used.
    void runBouncingIn(engine::scene::Node* node, int direction, const engine::core::Vec2& target);
    void runAnimIn(engine::scene::Node* node, int direction, const engine::core::Vec2& target);
    // Leaves by the edge of `direction`; the callback runs on its target only when both are given.
    void runAnimOut(engine::scene::Node* node, int direction, float duration,
                    KOVAS_CallbackMethod callback, engine::core::Ref* callbackTarget);
    void runFunctionAfter(float delay, KOVAS_CallbackMethod callback, engine::scene::Node* node);
    // Card flips; the optional actions run between the two halves and after the end.
    void runFlipOrbit(engine::scene::Node* node,
                      engine::actions::FiniteTimeAction* midAction = nullptr,
                      engine::actions::FiniteTimeAction* endAction = nullptr);
    void runFlipSkew(engine::scene::Node* node,
                     engine::actions::FiniteTimeAction* midAction = nullptr,
                     engine::actions::FiniteTimeAction* endAction = nullptr);
    void runZoomInOut(engine::scene::Node* node, float delay, bool repeatForever = false);
    // Rocks to 8, -8 and back to exactly 0 degrees.
    void runRotationLeftRight(engine::scene::Node* node, float delay, bool repeatForever = false);
    void runShuffleCards(const std::vector<engine::scene::Node*>& nodes);
    void runShuffleCardsWithOrigin(const std::vector<engine::scene::Node*>& nodes);
    void runZoomFadeOut(engine::scene::Node* node);
    void runZoomFadeIn(engine::scene::Node* node);
    // Grid warps of the node's picture: rings from the window centre for 2 s; a sideways wave
    // after `delay`; a watery wobble after `delay`, held still for as long again. Each ends
    // with the picture plain again, except the repeating wave.
    void runRippple3d(engine::scene::Node* node);
    void runWaveAnimation(engine::scene::Node* node, float duration, int waves, float amplitude,
                          float delay, bool repeatForever = false);
    void runLiquidAnimation(engine::scene::Node* node, float duration, float delay,
                            bool repeatForever = false);
    void runWinAnimation(engine::scene::Node* node);
    void funcPlayEffect(const std::string& file);
    // Confetti over the node: 200 or 800 pieces that fall and remove themselves.
    void runGlitter(engine::scene::Node* node);
    void runLongGlitter(engine::scene::Node* node);
    void stopGlitter(engine::scene::Node* piece);

  private:
    KOVAS_FactoryAnimation() = default;
    void runShuffle(const std::vector<engine::scene::Node*>& nodes, bool throughCentre);
    void runFlip(engine::scene::Node* node, engine::actions::FiniteTimeAction* firstHalf,
                 engine::actions::FiniteTimeAction* secondHalf,
                 engine::actions::FiniteTimeAction* midAction,
                 engine::actions::FiniteTimeAction* endAction);
    void runConfetti(engine::scene::Node* node, int pieces, float heightFactor);
};

}  // namespace kovas

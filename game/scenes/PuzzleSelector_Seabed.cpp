// The sea bed: a crab, three bubble clusters, a puffer fish, a sea horse and a starfish.
#include <algorithm>

#include "engine/actions/Blink.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/PuzzleSelector.h"
#include "game/scenes/PuzzleSelector_impl.h"

namespace game {

using engine::scene::Node;
using kovas::KOVAS_selector;
namespace d = detail;
namespace a = engine::actions;

void PuzzleSelector::loadScene_Seabed(Node* page) {
    const d::ScenePlacement at{screenSize, sfondoPuzzle->getContentSize()};
    const float W = screenSize.width, H = screenSize.height;
    const auto bubbles = KOVAS_selector(&PuzzleSelector::bolleAnimation_Seabed);
    d::addTapRows(
        page, this,
        {
            {"anim1_1", at.picturePoint(220, 40), 0.125f * H,
             KOVAS_selector(&PuzzleSelector::granchioAnimation_Seabed), "Granchio_Granchio.plist"},
            {"sanim1_seabed.png", {W / 10, H / 3}, H / 5, bubbles},
            {"sanim4_seabed.png", {W / 14, H - H / 3}, 0.125f * H, bubbles},
            {"sanim3_seabed.png", {W - W / 12, H - H / 3.5f}, H / 5, bubbles},
            {"sanim5_seabed.png",
             {W - W / 20, 0.5f * H},
             0.125f * H,
             KOVAS_selector(&PuzzleSelector::pescePallaAnimation_Seabed)},
            {"sanim2_seabed.png", at.picturePoint(200, 375), H / 7,
             KOVAS_selector(&PuzzleSelector::cavalluccioAnimation_Seabed)},
            {"sanim6_seabed.png",
             {W - W / 10, 0.125f * H},
             0.125f * H,
             KOVAS_selector(&PuzzleSelector::stellaAnimation_Seabed)},
        });
}

void PuzzleSelector::granchioAnimation_Seabed(engine::core::Ref* sender) {
    d::animateTap(sender, "crab.mp3", [](Node&) -> a::FiniteTimeAction* {
        a::ActionInterval* pinch =
            d::frames("Granchio_Granchio.plist", {"anim1_1", "anim1_2", "anim1_1"}, 0.15f);
        return pinch ? d::repeat(pinch, 2) : nullptr;
    });
}

// A bubble rises to the top edge, the faster the higher it starts, and is back at once.
void PuzzleSelector::bolleAnimation_Seabed(engine::core::Ref* sender) {
    const float H = screenSize.height;
    d::animateTap(sender, "bubbles.mp3", [H](Node& n) {
        const engine::core::Vec2 from = n.getPosition();
        // A bubble at or below the bottom edge would divide by nothing.
        const float height = std::max(from.y / H, 0.01f);
        return d::sequence({d::ein(a::MoveTo::create(0.3f / height, {from.x, H}), 2.f),
                            d::jumpTo(from), a::FadeIn::create(1.f)});
    });
}

// It swells, vanishes for a second as if it popped, and is back at its own size.
void PuzzleSelector::pescePallaAnimation_Seabed(engine::core::Ref* sender) {
    d::animateTap(sender, "palloncino.mp3", [](Node& n) {
        const float s = n.getScale();
        return d::sequence({a::ScaleTo::create(2.5f, 1.5f * s), a::Blink::create(1.f, 0),
                            a::ScaleTo::create(0.f, s), a::Blink::create(0.f, 255),
                            a::FadeIn::create(1.f)});
    });
}

void PuzzleSelector::cavalluccioAnimation_Seabed(engine::core::Ref* sender) {
    d::animateTap(sender, "cavalluccio.mp3",
                  [](Node&) { return d::eio(a::RotateBy::create(1.f, 360.f), 2.f); });
}

// +45, then -90 (315 is the short way round), then +45 back upright.
void PuzzleSelector::stellaAnimation_Seabed(engine::core::Ref* sender) {
    d::animateTap(sender, "star3.mp3", [](Node&) {
        return d::sequence({a::RotateTo::create(1.f, 45.f), a::RotateTo::create(1.f, 315.f),
                            a::RotateTo::create(1.f, 0.f)});
    });
}

}  // namespace game

// The woods: a snake, a monkey, a butterfly, an owl and a woodpecker that knocks on its tree.
#include "engine/actions/RotateTo.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/PuzzleSelector.h"
#include "game/scenes/PuzzleSelector_impl.h"

namespace game {

using engine::scene::Node;
using kovas::KOVAS_selector;
namespace d = detail;
namespace a = engine::actions;

// All five animals stand on the page, with points converted from the picture and heights taken
// from the screen, so they keep their proportions however the background is stretched. The
// woodpecker alone is anchored at its bottom middle: its knocks are rotations, and they have to
// swing it about its foot and not about its centre.
void PuzzleSelector::loadScene_Woods(Node* page) {
    const d::ScenePlacement at{screenSize, sfondoPuzzle->getContentSize()};
    const float H = screenSize.height;
    d::addTapRows(page, this,
                  {
                      {"sanim2_woods.png", at.picturePoint(955, 28), H / 6,
                       KOVAS_selector(&PuzzleSelector::serpenteAnimation_Woods)},
                      {"sanim3_woods.png", at.picturePoint(64, 498), H / 2.2f,
                       KOVAS_selector(&PuzzleSelector::scimmiaAnimation_Woods)},
                      {"sanim5_woods.png", at.picturePoint(897, 239), 0.125f * H,
                       KOVAS_selector(&PuzzleSelector::farfallaAnimation_Woods)},
                      {"sanim4_woods.png", at.picturePoint(907, 420), H / 6,
                       KOVAS_selector(&PuzzleSelector::gufoAnimation_Woods)},
                      {"sanim1_woods.png",
                       at.picturePoint(60, 200),
                       H / 6,
                       KOVAS_selector(&PuzzleSelector::picchioAnimation_Woods),
                       nullptr,
                       {0.5f, 0.f}},
                  });
}

void PuzzleSelector::serpenteAnimation_Woods(engine::core::Ref* sender) {
    d::animateTap(sender, "serpente.mp3", [](Node&) { return d::tiltAndBack(15.f, 2.f, 1.f); });
}

void PuzzleSelector::scimmiaAnimation_Woods(engine::core::Ref* sender) {
    // The same swing and sound as the safari's hanging monkey, whose height is also H / 2.2.
    d::animateTap(sender, "scimmia1.mp3", [](Node&) { return d::swing(30.f); });
}

void PuzzleSelector::farfallaAnimation_Woods(engine::core::Ref* sender) {
    d::animateTap(sender, "star2.mp3", [](Node&) { return d::tiltAndBack(270.f, 2.f, 2.f); });
}

void PuzzleSelector::gufoAnimation_Woods(engine::core::Ref* sender) {
    // The owl was scaled to H / 6 at load; passing its own scale makes the pulse start from that
    // size and not from 1.
    d::animateTap(sender, "gufo.mp3",
                  [](Node& n) { return d::pulse(n.getScale(), 1.2f, 1.5f, true); });
}

// Five quick knocks, a pause, five more.
void PuzzleSelector::picchioAnimation_Woods(engine::core::Ref* sender) {
    // Five knocks of 0.2 s, the pause of 1.5 s and five more take 3.5 s in all.
    d::animateTap(sender, "picchio.mp3", [](Node&) {
        // Both angles are absolute, so repeated knocks cannot add up to a drift. Each round turns
        // to the first angle and then to the second, 0.1 s each.
        const auto knocks = [](float from, float to) {
            return d::repeat(
                d::sequence({a::RotateTo::create(0.1f, from), a::RotateTo::create(0.1f, to)}), 5);
        };
        // The second set swaps the angles on purpose. The first ends at 10 degrees, where the bird
        // stays through the pause; the second starts from there and ends at 0, leaving it upright
        // for the next tap. With the same order twice it would stay tilted.
        return d::sequence({knocks(0.f, 10.f), d::wait(1.5f), knocks(10.f, 0.f)});
    });
}

}  // namespace game

// Space: a cable, a computer, a television, a tablet, a potion and a robot, all painted into the
// background and played frame by frame from their sheets.
#include "engine/scene/Sprite.h"
#include "game/scenes/PuzzleSelector.h"
#include "game/scenes/PuzzleSelector_impl.h"

namespace game {

using engine::scene::Node;
using kovas::KOVAS_selector;
namespace d = detail;
namespace a = engine::actions;

namespace {

// The gadgets that play, vanish for 2 s and come back on their first picture.
void playGadget(engine::core::Ref* sender, const char* sound, const char* sheet,
                const std::string& prefix, int last, float delay) {
    // The callbacks' arguments are captured by value; prefix is a reference, so the lambda gets
    // its own copy of the string and does not depend on the caller's temporary. The pictures run
    // from 1 to last, each shown for delay seconds: 13 at 0.25 s give the computer 3.25 s, 15 at
    // 0.15 s give the television 2.25 s. The reset uses picture 1, the one the scene starts with.
    d::animateTap(sender, sound, [=](Node&) {
        return d::playVanishReset(d::frames(sheet, d::framesUp(prefix, 1, last), delay),
                                  d::frames(sheet, {prefix + "1"}, 0.1f), d::show());
    });
}

}  // namespace

// The page goes unused: each gadget covers its painted place in the background, so it is a child
// of sfondoPuzzle. That is why the points are plain picture coordinates with no placement to
// convert them, and why the height is 0, which leaves the size to the background's stretch. The
// first name in each row must be a frame of the sheet in the same row, and the callback must play
// that same sheet.
void PuzzleSelector::loadScene_Space(Node*) {
    d::addTapRows(sfondoPuzzle, this,
                  {
                      {"anim7_1",
                       {890, 60},
                       0.f,
                       KOVAS_selector(&PuzzleSelector::cavoAnimation_Space),
                       "cavo_space.plist",
                       {0.5f, 0.5f},
                       1},
                      {"anim11_1",
                       {724, 457},
                       0.f,
                       KOVAS_selector(&PuzzleSelector::computerAnimation_Space),
                       "computer_space.plist",
                       {0.5f, 0.5f},
                       1},
                      {"anim8_1",
                       {917, 426},
                       0.f,
                       KOVAS_selector(&PuzzleSelector::tvAnimation_Space),
                       "tv_space.plist",
                       {0.5f, 0.5f},
                       1},
                      {"anim13_1",
                       {803, 306},
                       0.f,
                       KOVAS_selector(&PuzzleSelector::tabletAnimation_Space),
                       "tablet_space.plist",
                       {0.5f, 0.5f},
                       1},
                      {"anim9_1",
                       {150, 190},
                       0.f,
                       KOVAS_selector(&PuzzleSelector::pozioneAnimation_Space),
                       "pozione_space.plist",
                       {0.5f, 0.5f},
                       1},
                      {"anim10_1",
                       {200, 401},
                       0.f,
                       KOVAS_selector(&PuzzleSelector::robotAnimation_Space),
                       "robot_space.plist",
                       {0.5f, 0.5f},
                       1},
                  });
}

void PuzzleSelector::cavoAnimation_Space(engine::core::Ref* sender) {
    // The cable stays in view throughout, unlike the gadgets that vanish. Each round runs through
    // pictures 1 to 4 and back to 1, so the three rounds join up and end at rest: 5 x 0.15 = 0.75
    // s a round, 2.25 s in all.
    d::animateTap(sender, "anim7_space.mp3", [](Node&) -> a::FiniteTimeAction* {
        a::ActionInterval* spark =
            d::frames("cavo_space.plist", d::framesUpThenFirst("anim7_", 4), 0.15f);
        return spark ? d::repeat(spark, 3) : nullptr;
    });
}

void PuzzleSelector::computerAnimation_Space(engine::core::Ref* sender) {
    // The prefix and the sheet belong together. The number 13 has to match the pictures that the
    // sheet holds under this prefix, since the frame names are built from it.
    playGadget(sender, "anim11_space.mp3", "computer_space.plist", "anim11_", 13, 0.25f);
}

void PuzzleSelector::tvAnimation_Space(engine::core::Ref* sender) {
    playGadget(sender, "anim8_space.mp3", "tv_space.plist", "anim8_", 15, 0.15f);
}

void PuzzleSelector::tabletAnimation_Space(engine::core::Ref* sender) {
    // No vanishing here, so the closing first picture is what brings the tablet back to rest. At
    // 0.4 s a picture, nine and the first again take 4 s.
    d::playFrames(sender, "anim13_space.mp3", "tablet_space.plist",
                  d::framesUpThenFirst("anim13_", 9), 0.4f);
}

void PuzzleSelector::pozioneAnimation_Space(engine::core::Ref* sender) {
    // Works as the tablet does, with more pictures shown faster: 22 and the first again at 0.1 s
    // take 2.3 s.
    d::playFrames(sender, "anim9_space.mp3", "pozione_space.plist",
                  d::framesUpThenFirst("anim9_", 22), 0.1f);
}

void PuzzleSelector::robotAnimation_Space(engine::core::Ref* sender) {
    // As many pictures as the computer but a shorter delay, so the robot is through in 13 x 0.15 =
    // 1.95 s.
    playGadget(sender, "anim10_space.mp3", "robot_space.plist", "anim10_", 13, 0.15f);
}

}  // namespace game

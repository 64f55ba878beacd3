// Christmas: the moon, three twinkling stars, two presents that unwrap frame by frame, the
// sleigh that leaves through the top, two hanging bells, and the snow with its drift.
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/particles/ParticleSnow.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/PuzzleSelector.h"
#include "game/scenes/PuzzleSelector_impl.h"

namespace game {

using engine::scene::Node;
using kovas::KOVAS_selector;
namespace d = detail;
namespace a = engine::actions;

namespace {

// Above the moon and the tap objects, which are added to the page without an order of their own,
// so the flakes fall in front of them.
constexpr int kSnowZOrder = 2;
// A finite count: with one change every 2 s, 10000 last 20000 s, a little over five and a half
// hours.
constexpr unsigned kSnowDrifts = 10000;

// Each star swells to 1.8 times its size and back, each with its own note.
void twinkle(engine::core::Ref* sender, const char* sound) {
    d::animateTap(sender, sound, [](Node& n) { return d::pulse(n.getScale(), 1.8f, 2.f, false); });
}

}  // namespace

// Puts the moon, the tap objects and the snow on the page, then starts the timer that calls
// changeSnowGravity. The moon is a plain sprite with no callback and is left out if its picture
// yields no sprite.
void PuzzleSelector::loadScene_Xmas(Node* page) {
    const d::ScenePlacement at{screenSize, sfondoPuzzle->getContentSize()};
    const float W = screenSize.width, H = screenSize.height;
    if (engine::scene::Sprite* moon = d::makeSprite("luna_xmas.png")) {
        d::scaleToHeight(moon, 0.25f * H);
        moon->setPosition(at.pictureFromTop(160, 125));
        page->addChild(moon);
    }
    const auto bell = KOVAS_selector(&PuzzleSelector::campanelloAnimation_Xmas);
    // Kept in an array, where other scenes pass their rows straight on, because the loop below
    // needs each created object to correct the bells.
    const d::TapRow rows[] = {
        {"sanim4_xmas.png", at.pictureFromTop(180, 288), H / 18,
         KOVAS_selector(&PuzzleSelector::stella1Animation_Xmas)},
        {"sanim5_xmas.png", at.pictureFromTop(254, 244), H / 18,
         KOVAS_selector(&PuzzleSelector::stella2Animation_Xmas)},
        {"sanim6_xmas.png", at.pictureFromTop(329, 252), H / 18,
         KOVAS_selector(&PuzzleSelector::stella3Animation_Xmas)},
        {"anim1_1",
         {W * 15.5f / 20, H / 10},
         0.5f * H,
         KOVAS_selector(&PuzzleSelector::paccoBabboxmasAnimation_Xmas),
         "babboXmasPacco.plist"},
        {"anim2_1",
         {W * 18.5f / 20, H / 5},
         H / 3.5f,
         KOVAS_selector(&PuzzleSelector::paccoConiglioAnimation_Xmas),
         "coniglioPacco.plist"},
        {"sanim2_xmas.png",
         {W / 6, H * 7.5f / 10},
         H / 10,
         KOVAS_selector(&PuzzleSelector::slittaAnimation_Xmas)},
        {"sanim3_xmas.png", {W * 17.5f / 20, H}, H / 3.5f, bell},
        {"sanim1_xmas.png", {W * 18.5f / 20, H}, H / 2.5f, bell},
    };
    for (const d::TapRow& row : rows) {
        kovas::KOVAS_TouchObject* object = d::addTapRow(page, this, row);
        // The bells hang from the top edge: their middle half their height below it.
        if (object && row.callback == bell)
            object->setPositionY(H - object->getBoundingBox().size.height / 2);
    }

    auto* snow = engine::particles::ParticleSnow::create();
    // changeSnowGravity reaches the snow through this member and skips the change when it is null.
    snowEmitter = snow;
    snow->setTexture(engine::render::TextureCache::getInstance().addImage("fire.png"));
    snow->setTotalParticles(60);
    snow->setLife(5.f);
    snow->setLifeVar(10.f);
    snow->setGravity({0.f, -10.f});
    snow->setSpeed(50.f);
    snow->setSpeedVar(50.f);
    // Reads back the total and the life, so both have to be set first: 60 / 5 = 12 flakes a
    // second.
    snow->setEmissionRate(static_cast<float>(snow->getTotalParticles()) / snow->getLife());
    page->addChild(snow, kSnowZOrder);
    // Runs on the page, but the lambda holds the selector's pointer, so the selector must live as
    // long as the page runs this action. Each change keeps the downward pull of 10 and picks a
    // sideways one from -11 to 11.
    page->runAction(
        d::repeat(d::sequence({d::wait(2.f), a::CallFunc::create([this] { changeSnowGravity(); })}),
                  kSnowDrifts));
}

void PuzzleSelector::stella1Animation_Xmas(engine::core::Ref* sender) {
    twinkle(sender, "star1.mp3");
}

void PuzzleSelector::stella2Animation_Xmas(engine::core::Ref* sender) {
    twinkle(sender, "star2.mp3");
}

void PuzzleSelector::stella3Animation_Xmas(engine::core::Ref* sender) {
    twinkle(sender, "star3.mp3");
}

void PuzzleSelector::paccoBabboxmasAnimation_Xmas(engine::core::Ref* sender) {
    // The pictures run up and then down again, so the present is wrapped up once more at the end
    // and needs no reset.
    d::playFrames(sender, "regalo_babbo.mp3", "babboXmasPacco.plist",
                  d::framesUpAndDown("anim1_", 11), 0.1f);
}

void PuzzleSelector::paccoConiglioAnimation_Xmas(engine::core::Ref* sender) {
    d::playFrames(sender, "coniglio.mp3", "coniglioPacco.plist", d::framesUpAndDown("anim2_", 9),
                  0.1f);
}

void PuzzleSelector::slittaAnimation_Xmas(engine::core::Ref* sender) {
    const engine::core::Size window = screenSize;
    d::animateTap(sender, "renne.mp3", [window](Node& n) {
        const float h = n.getBoundingBox().size.height;
        // Half its height above the top edge puts a sleigh placed by its middle just out of sight.
        // It also drifts from a sixth of the width to the centre on the way.
        auto* away = a::MoveTo::create(3.f, {0.5f * window.width, window.height + h / 2});
        // The return point is read from the node, so the sleigh must be standing at its place when
        // the action is built.
        return d::flyAwayAndBack(d::ein(away, 2.f), false, 1.f, n.getPosition());
    });
}

void PuzzleSelector::campanelloAnimation_Xmas(engine::core::Ref* sender) {
    const float lift = screenSize.height / 25;
    d::animateTap(sender, "campanella.mp3", [lift](Node& n) {
        // Read at the tap because the bells were moved after their rows were made; their resting
        // point is stored nowhere but in the node. With H = 700 a bell is lifted by 28, partly
        // past the top edge, and comes back down.
        const engine::core::Vec2 at = n.getPosition();
        return d::thereAndBack(at, {at.x, at.y + lift}, 0.5f);
    });
}

}  // namespace game

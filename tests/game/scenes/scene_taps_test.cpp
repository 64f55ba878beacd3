// Every tappable object of the nine theme scenes, tapped once in turn as a child would: the
// sound it starts, what it does by a given moment, when it takes a tap again, and whether it
// ends as it began. Then the window is kept as test-output/scenes/theme-N.png.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "tests/game/scenes/SceneFixture.h"

namespace scenes_test {
namespace {

using engine::core::Vec2;
using engine::scene::Node;

// The property a row expects to see altered; differs() compares that one alone, while sameLook()
// compares them all.
enum class Change { Moves, Turns, Scales, Frame, Opacity };

// Rows fill this by position, so a new field belongs at the end with a default; inserted earlier,
// it would shift the values of every row.
struct TapCase {
    int theme;
    const char* file;  // the picture or the first frame the object was made from
    int nth;           // among the objects made from the same file
    // Counted by name before and after the tap, which must start it exactly once.
    const char* sound;
    Change change;
    // Counted from the press. It should lie before the end of the animation, because the busy
    // check waits until this one has been made.
    double at;                  // seconds after the tap when the change shows
    // Checked with 0.05 s of slack on both sides: for 4.0 the object must still be busy on the
    // first frame from 3.95 and free on the first from 4.05. Frames therefore have to be shorter
    // than that slack. Below 0.2 the busy check is left out.
    double free;                // seconds after the tap when the watched node takes a tap again
    // False skips the final comparison; it does not demand that the look differ.
    bool returns;               // it ends as it began
    int watchTag = 0;           // a child of the object is what changes (0: the object itself)
    Vec2 where = {0.5f, 0.5f};  // where on the object to tap, fractions of its picture
};

// What a node looks like at one moment.
struct Look {
    Vec2 position;
    float rotation, scale;
    // -1 stands for a hidden node, so showing or hiding one counts as a change of opacity even
    // when its opacity value stays put.
    int opacity;
    // The part of the texture being shown; a node that is no sprite gets the default rectangle, so
    // Change::Frame can't be seen on it.
    engine::core::Rect frame;
};

// Copies the values out, so the result still holds the old look after the node has moved on.
Look look(const Node* node) {
    const auto* sprite = dynamic_cast<const engine::scene::Sprite*>(node);
    return {node->getPosition(), node->getRotation(), node->getScale(),
            node->isVisible() ? node->getOpacity() : -1,
            sprite ? sprite->getTextureRect() : engine::core::Rect()};
}

// Compares angles modulo a full circle: remainder() brings 360 - 0 down to 0, so an object that
// ends after a whole spin counts as back where it began.
bool sameTurn(float a, float b) {
    return std::abs(std::remainder(a - b, 360.f)) < 0.01f;
}

bool differs(const Look& a, const Look& b, Change change) {
    switch (change) {
        case Change::Moves:
            return a.position.distance(b.position) > 0.1f;
        // The raw difference, unlike sameTurn(): here 0 and 360 degrees do differ.
        case Change::Turns:
            return std::abs(a.rotation - b.rotation) > 0.1f;
        case Change::Scales:
            return std::abs(a.scale - b.scale) > 1e-3f;
        // Frames are told apart by where they start in the texture; a new size at the same origin
        // would go unnoticed.
        case Change::Frame:
            return !(a.frame.origin == b.frame.origin);
        case Change::Opacity:
            return a.opacity != b.opacity;
    }
    // Reached by no named value; it gives the function a result on every path.
    return false;
}

// Position gets half a unit of slack, more than the 0.1 that differs() takes as movement, so a
// small leftover offset still passes as returned.
bool sameLook(const Look& a, const Look& b) {
    return a.position.distance(b.position) < 0.5f && sameTurn(a.rotation, b.rotation) &&
           std::abs(a.scale - b.scale) < 1e-3f && a.opacity == b.opacity &&
           a.frame.origin == b.frame.origin;
}

// Within a theme the order of rows is the order of taps. The same file may appear again: with
// another nth it is another object, with the same nth it is a further tap on the same one, as with
// the egg, whose hatching row must come before its eyes row.
const TapCase kCases[] = {
    {1, "sanim7_farm.png", 0, "anim7_farm.mp3", Change::Turns, 2.0, 4.0, true},
    {1, "sanim8_farm.png", 0, "anim7_farm.mp3", Change::Turns, 2.0, 4.0, true},
    {1, "sanim6_farm.png", 0, "anim6_farm.mp3", Change::Moves, 0.05, 5.4, true},
    {1, "sanim9_farm.png", 0, "anim9_farm.mp3", Change::Turns, 1.0, 2.0, true},
    {1, "sanim4_farm.png", 0, "anim4_farm.mp3", Change::Moves, 2.0, 4.0, true},
    {1, "sanim3_farm.png", 0, "anim3_farm.mp3", Change::Turns, 1.0, 2.0, true},
    {1, "sanim2_farm.png", 0, "anim2_farm.mp3", Change::Turns, 3.0, 6.0, true},
    {1, "sanim1_farm.png", 0, "anim1_farm.mp3", Change::Scales, 3.0, 6.0, true},

    {2, "anim1_1", 0, "crab.mp3", Change::Frame, 0.2, 0.9, true},
    {2, "sanim1_seabed.png", 0, "bubbles.mp3", Change::Moves, 0.4, 1.9, true},
    {2, "sanim4_seabed.png", 0, "bubbles.mp3", Change::Moves, 0.2, 1.45, true},
    {2, "sanim3_seabed.png", 0, "bubbles.mp3", Change::Moves, 0.2, 1.42, true},
    {2, "sanim5_seabed.png", 0, "palloncino.mp3", Change::Scales, 1.25, 4.5, true},
    {2, "sanim2_seabed.png", 0, "cavalluccio.mp3", Change::Turns, 0.5, 1.0, true},
    {2, "sanim6_seabed.png", 0, "star3.mp3", Change::Turns, 0.5, 3.0, true},

    {3, "sanim4_xmas.png", 0, "star1.mp3", Change::Scales, 1.0, 4.0, true},
    {3, "sanim5_xmas.png", 0, "star2.mp3", Change::Scales, 1.0, 4.0, true},
    {3, "sanim6_xmas.png", 0, "star3.mp3", Change::Scales, 1.0, 4.0, true},
    {3, "anim1_1", 0, "regalo_babbo.mp3", Change::Frame, 0.55, 2.1, true},
    {3, "anim2_1", 0, "coniglio.mp3", Change::Frame, 0.45, 1.7, true},
    {3, "sanim2_xmas.png", 0, "renne.mp3", Change::Moves, 1.5, 5.0, true},
    {3, "sanim3_xmas.png", 0, "campanella.mp3", Change::Moves, 0.5, 1.0, true},
    {3, "sanim1_xmas.png", 0, "campanella.mp3", Change::Moves, 0.5, 1.0, true},

    {4, "anim14_1", 0, "sole.mp3", Change::Frame, 0.12, 2.7, true},
    {4, "anim15_1", 0, "pulcino.mp3", Change::Frame, 0.2, 2.25, true},
    {4, "sanim4_garden.png", 0, "anim3_farm.mp3", Change::Scales, 1.0, 2.0, true},
    {4, "sanim1_garden.png", 0, "anim7_farm.mp3", Change::Turns, 2.0, 4.0, true},
    {4, "sanim8_garden.png", 0, "Select.mp3", Change::Opacity, 0.1, 0.1, false, 1},
    {4, "sanim10_garden.png", 0, "Select.mp3", Change::Opacity, 0.1, 0.1, false, 1},
    {4, "sanim2_garden.png", 0, "vento.mp3", Change::Moves, 1.5, 5.0, true},
    {4, "sanim3_garden.png", 0, "vento.mp3", Change::Moves, 1.0, 4.0, true},
    {4, "sanim5_garden.png", 0, "pomosx.mp3", Change::Turns, 1.0, 3.0, true},
    {4, "sanim6_garden.png", 0, "pomodx.mp3", Change::Turns, 1.0, 3.0, true},
    {4, "anim1_1", 0, "Select.mp3", Change::Opacity, 1.0, 2.19, true},
    {4, "anim1_1", 1, "Select.mp3", Change::Opacity, 1.0, 2.19, true},
    {4, "anim1_1", 2, "Select.mp3", Change::Opacity, 1.0, 2.19, true},
    {4, "anim1_1", 3, "Select.mp3", Change::Opacity, 1.0, 2.19, true},
    {4, "anim1_1", 4, "Select.mp3", Change::Opacity, 1.0, 2.19, true},
    {4, "anim1_1", 5, "Select.mp3", Change::Opacity, 1.0, 2.19, true},
    {4, "anim1_1", 6, "Select.mp3", Change::Opacity, 1.0, 2.19, true},
    {4, "anim1_1", 7, "Select.mp3", Change::Opacity, 1.0, 2.19, true},
    {4, "anim1_1", 8, "Select.mp3", Change::Opacity, 1.0, 2.19, true},
    {4, "anim1_1", 9, "Select.mp3", Change::Opacity, 1.0, 2.19, true},

    {5, "sanim2_safari.png", 0, "serpente.mp3", Change::Turns, 1.0, 3.0, true},
    {5, "sanim3_safari.png", 0, "scimmia1.mp3", Change::Turns, 0.5, 3.0, true},
    {5, "sanim1_safari.png", 0, "vento.mp3", Change::Moves, 1.5, 5.0, true},
    {5, "sanim5_safari.png", 0, "elefante.mp3", Change::Turns, 1.0, 3.0, true},
    {5, "sanim4_safari.png", 0, "scimmia2.mp3", Change::Scales, 0.5, 2.0, true},
    {5, "anim1_1", 0, "splash.mp3", Change::Frame, 0.25, 3.7, true},

    {6, "sanim7_monster.png", 0, "strega_volante.mp3", Change::Moves, 1.5, 5.0, true},
    {6, "sanim10_monster.png", 0, "vento.mp3", Change::Moves, 1.5, 5.0, true},
    {6, "sanim4_monster.png", 0, "toctoc_dindon.mp3", Change::Opacity, 0.1, 0.1, false, 1},
    {6, "sanim2_monster.png", 0, "serpente.mp3", Change::Moves, 1.5, 3.0, true},
    {6, "anim1_2_monster.png", 0, "cucu.mp3", Change::Opacity, 3.0, 5.05, true},
    {6, "sanim6_monster.png", 0, "zucca_grr.mp3", Change::Opacity, 0.1, 0.1, false, 1},
    {6, "sanim1_monster.png", 0, "leccalecca.mp3", Change::Turns, 2.0, 4.0, false},

    {7, "anim7_1", 0, "anim7_space.mp3", Change::Frame, 0.2, 2.25, true},
    {7, "anim11_1", 0, "anim11_space.mp3", Change::Frame, 0.3, 5.45, true},
    {7, "anim8_1", 0, "anim8_space.mp3", Change::Frame, 0.2, 4.45, true},
    {7, "anim13_1", 0, "anim13_space.mp3", Change::Frame, 0.5, 4.0, true},
    {7, "anim9_1", 0, "anim9_space.mp3", Change::Frame, 0.15, 2.3, true},
    {7, "anim10_1", 0, "anim10_space.mp3", Change::Frame, 0.2, 4.15, true},

    {8, "sanim2_woods.png", 0, "serpente.mp3", Change::Turns, 1.0, 3.0, true},
    {8, "sanim3_woods.png", 0, "scimmia1.mp3", Change::Turns, 0.5, 3.0, true},
    {8, "sanim5_woods.png", 0, "star2.mp3", Change::Turns, 2.0, 4.0, true},
    {8, "sanim4_woods.png", 0, "gufo.mp3", Change::Scales, 1.5, 3.0, true},
    {8, "sanim1_woods.png", 0, "picchio.mp3", Change::Turns, 0.15, 3.5, true},

    {9, "anim_prof.png", 0, "prof_anim.mp3", Change::Moves, 0.5, 2.0, true},
    // The first tap hatches the egg (the hatchling stays); later taps only play its eyes.
    {9, "anim_uovo1.png", 0, "uovo_rotto_anim.mp3", Change::Opacity, 1.5, 4.3, false, 3},
    {9, "anim_uovo1.png", 0, "uovo_occhi_anim2.mp3", Change::Opacity, 0.5, 1.3, true, 4},
    {9, "anim_cocco1.png", 0, "cocco_anim.mp3", Change::Moves, 0.05, 5.6, true},
    {9, "anim_lucertola1.png", 0, "camaleont_anim.mp3", Change::Opacity, 0.5, 1.0, false},
    {9, "anim_ptero.png", 0, "ptero_anim2.mp3", Change::Moves, 1.0, 4.0, false},
    {9, "anim_lapilli3.png", 0, "vulcano_anim.mp3", Change::Opacity, 0.3, 4.0, true},
};

// One row's run: tapped, then watched at its moments until it is free again.
struct TapRun {
    // Points into kCases, which outlives every run.
    const TapCase* c;
    kovas::KOVAS_TouchObject* object = nullptr;
    // Held across frames, so the node must stay alive until the run is done.
    const Node* watched = nullptr;
    Look before{};
    // Negative until the tap; the main loop checks no run before that.
    double tapped = -1.0;
    // Also the stage check() is at: each check opens the next, so they can't run out of order.
    int checksDone = 0;  // the change, still busy, free again
    bool done = false;
};

class EveryCharacter : public SceneTest, public ::testing::WithParamInterface<int> {
  protected:
    // Its ASSERTs leave this function only, so the caller has to look for a fatal failure before
    // it goes on.
    void tap(TapRun& run) {
        SCOPED_TRACE(trace(run));
        run.object = object(run.c->file, run.c->nth);
        ASSERT_NE(run.object, nullptr);
        run.watched = run.c->watchTag ? run.object->getChildByTag(run.c->watchTag) : run.object;
        ASSERT_NE(run.watched, nullptr);
        // The row's times hold for an animation started from rest, so the node must be free
        // beforehand.
        ASSERT_FALSE(busy(run.object, run.watched));
        run.before = look(run.watched);
        // Rows share sounds, such as bubbles.mp3 on three objects of theme 2, so the rise in the
        // count matters, not the count itself.
        const std::size_t soundsBefore = sounds_->count(run.c->sound);
        h().touchBegan(0, onWindow(run.object, run.c->where));
        // Taken between press and release: at and free run from the press.
        run.tapped = now();
        h().touchEnded(0, onWindow(run.object, run.c->where));
        EXPECT_EQ(sounds_->count(run.c->sound), soundsBefore + 1);
        // Half a frame beyond one frame: a start one frame away from the press passes, two frames
        // away fails.
        EXPECT_NEAR(sounds_->started.back().at, run.tapped, 1.5 * testsupport::Harness::kFrame);
    }

    // The checks whose moment has come.
    void check(TapRun& run) {
        // Runs overlap, so a failure has to name its row.
        SCOPED_TRACE(trace(run));
        const TapCase& c = *run.c;
        const double since = now() - run.tapped;
        if (run.checksDone == 0 && since >= c.at) {
            EXPECT_TRUE(differs(run.before, look(run.watched), c.change)) << "at " << c.at;
            ++run.checksDone;
        }
        // Toggles take a tap again on the next frame; only longer animations are seen busy.
        if (run.checksDone == 1 && (c.free < 0.2 || since >= c.free - 0.05)) {
            // A toggle gets here without waiting. With at and free both 0.1, the first two stages
            // pass in one call, and the free check follows from 0.15.
            if (c.free >= 0.2) {
                EXPECT_TRUE(busy(run.object, run.watched)) << "before " << c.free;
            }
            ++run.checksDone;
        }
        if (run.checksDone == 2 && since >= c.free + 0.05) {
            EXPECT_FALSE(busy(run.object, run.watched)) << "free again after " << c.free << " s";
            if (c.returns) {
                EXPECT_TRUE(sameLook(run.before, look(run.watched)));
            }
            // Set even if an expectation failed, so one bad row doesn't hold up a later tap on the
            // same object or keep the loop going.
            run.done = true;
        }
    }

    // The sound is included because file and number alone are the same for both egg rows.
    static std::string trace(const TapRun& run) {
        return std::string(run.c->file) + " #" + std::to_string(run.c->nth) + " " + run.c->sound;
    }
};

// The characters are tapped one after another, two frames apart, so their animations overlap
// as when a child taps around the scene; a second tap on the same object waits for the first.
TEST_P(EveryCharacter, PlaysItsSoundAndAnimationAndIsFreeAgainAfterIt) {
    const int theme = GetParam();
    start({1280.f, 800.f});
    buildTheme(theme);
    std::vector<TapRun> runs;
    for (const TapCase& c : kCases)
        if (c.theme == theme) runs.push_back({&c});
    // all_of() is true for an empty list, so a theme without rows would otherwise pass with
    // nothing tapped.
    ASSERT_FALSE(runs.empty());
    // True while an earlier row for the same object is unfinished. Names are compared as strings,
    // since equal literals need not share an address.
    const auto waitsForEarlier = [&](std::size_t i) {
        for (std::size_t j = 0; j < i; ++j)
            if (!runs[j].done && std::string(runs[j].c->file) == runs[i].c->file &&
                runs[j].c->nth == runs[i].c->nth)
                return true;
        return false;
    };
    std::size_t next = 0;
    while (!std::all_of(runs.begin(), runs.end(), [](const TapRun& r) { return r.done; })) {
        ASSERT_LT(now(), 60.0) << "some animation never ends";
        // Only the next row is considered: while it waits, the rows behind it wait too, which
        // keeps the table's order.
        if (next < runs.size() && !waitsForEarlier(next)) {
            tap(runs[next++]);
            // The failed run may have no object or watched node, which check() would then use.
            if (HasFatalFailure()) return;
        } else {
            // Lets time pass when there is nothing to tap, so the animations still running reach
            // their checks.
            h().step();
        }
        // Every tapped run is looked at on each pass, including those whose animations overlap the
        // latest tap.
        for (TapRun& run : runs)
            if (run.tapped >= 0 && !run.done) check(run);
    }
    // Taken after the last run is done, so it shows what the taps left behind, such as the hatched
    // egg in theme 9.
    saveScreenshot("theme-" + std::to_string(theme) + ".png");
}

// The end of Range is exclusive: themes 1 to 9. Rows for a tenth theme would not run until it is
// raised.
INSTANTIATE_TEST_SUITE_P(Themes, EveryCharacter, ::testing::Range(1, 10));

// A frame animation takes its sheet's frames as the page made them: tapping Father Christmas
// twice leaves the rabbit's sheet in the cache and makes no frame again.
TEST_F(SceneTest, AFrameTapKeepsEverySheetsFramesOnceRead) {
    start({1280.f, 800.f});
    buildTheme(3);
    auto& cache = engine::render::SpriteFrameCache::getInstance();
    const std::size_t count = cache.getSpriteFrameCount();
    engine::render::SpriteFrame* giftFrame = cache.getSpriteFrameByName("anim1_2");
    engine::render::SpriteFrame* rabbitFrame = cache.getSpriteFrameByName("anim2_5");
    ASSERT_TRUE(giftFrame && rabbitFrame);
    kovas::KOVAS_TouchObject* father = object("anim1_1");
    ASSERT_NE(father, nullptr);
    for (int tap = 0; tap < 2; ++tap) {
        h().tap(onWindow(father));
        ASSERT_TRUE(father->getNumberOfRunningActions() > 0);
        while (father->getNumberOfRunningActions() > 0)
            h().step();
        EXPECT_EQ(cache.getSpriteFrameCount(), count);
        EXPECT_EQ(cache.getSpriteFrameByName("anim1_2"), giftFrame);
        EXPECT_EQ(cache.getSpriteFrameByName("anim2_5"), rabbitFrame);
    }
}

}  // namespace
}  // namespace scenes_test

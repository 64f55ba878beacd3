// The animation factory's canned motions on a real scene: where each leaves its node and
// when, the tags callers stop them by, the sounds of the flips and shuffles, and confetti
// that cleans up after itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "KOVAS/animation/KOVAS_FactoryAnimation.h"
#include "engine/actions/CallFunc.h"
#include "engine/scene/Grid.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "tests/KOVAS/widgets/WidgetFixture.h"

namespace widgets_test {
namespace {

using engine::core::Vec2;
using engine::scene::LayerColor;
using engine::scene::Node;
using engine::scene::Sprite;
using kovas::KOVAS_FactoryAnimation;

KOVAS_FactoryAnimation* factory() {
    return KOVAS_FactoryAnimation::sharedInstance();
}

// The tiling of the node's grid, {0, 0} when it has none.
std::pair<int, int> tiling(const Node* n) {
    const engine::scene::Grid* g = n->getGrid();
    return g ? std::pair{g->getCols(), g->getRows()} : std::pair{0, 0};
}

// A node that counts the callbacks the factory calls on it.
class Counter : public Node {
  public:
    // As tall as the cards, 64 points.
    static Counter* create() {
        auto* c = new Counter();
        if (!c->init()) return engine::core::autoreleasedOrNull(c, false);
        // Exits are measured with this height. With the anchor in the middle, half of 64 gives the
        // 32 points by which the node's position ends beyond the top or bottom edge.
        c->setContentSize({64, 64});
        c->setAnchorPoint({0.5f, 0.5f});
        return engine::core::autoreleasedOrNull(c, true);
    }
    void ping() { ++pings; }
    int pings = 0;
};

class Factory : public WidgetTest {
  protected:
    // Puts the card into the scene at once, so its actions advance with h(). The default place is
    // where the position checks count from: a bob of 12 points shows as 200 + 12 = 212.
    Sprite* card(Vec2 at = {300, 200}) {
        Sprite* s = Sprite::create("bg_white.png");
        s->setPosition(at);
        scene()->addChild(s);
        return s;
    }
    // Tells a motion that has ended from one that merely stands still at the moment of the check,
    // such as one waiting out its delay.
    static bool idle(const Node* n) { return n->getNumberOfRunningActions() == 0; }
};

TEST_F(Factory, LittleRotationBobsAndWobblesBackToWhereItStarted) {
    Sprite* s = card();
    // A start other than upright, so that ending at 12 again shows the wobble returns to the
    // node's own angle and not to 0.
    s->setRotation(12.f);
    factory()->runLittleRotationAnimation(s, 1.9f, 12.f, 2.f, false);
    EXPECT_NE(s->getActionByTag(KOVAS_FactoryAnimation::kLittleRotationTag), nullptr);
    h().runFor(1.f);
    // The top of the bob is reached about halfway; by 2.05 s height and angle must both be back
    // and the action gone.
    EXPECT_NEAR(s->getPositionY(), 212.f, 0.01f);
    h().runFor(1.05f);
    EXPECT_TRUE(idle(s));
    EXPECT_NEAR(s->getPositionY(), 200.f, 1e-3f);
    EXPECT_NEAR(s->getRotation(), 12.f, 1e-3f);

    Sprite* forever = card();
    factory()->runLittleRotationAnimation(forever, 1.9f, 12.f, true);
    h().runFor(10.f);
    // With the repeat flag the action is still there after 10 s, under the tag a caller needs to
    // stop it.
    EXPECT_NE(forever->getActionByTag(KOVAS_FactoryAnimation::kLittleRotationTag), nullptr);
    // The duration is random, so many draws are held against the range 4.6 to 4.9.
    for (int i = 0; i < 200; ++i) {
        const float d = KOVAS_FactoryAnimation::randomLittleRotationDuration();
        ASSERT_GE(d, 4.6f);
        ASSERT_LE(d, 4.9f);
    }
}

TEST_F(Factory, RockingAlwaysEndsUpright) {
    // Upright, part of a turn, and more than half a turn backwards: the rocking must reach 0 from
    // each, not return to the angle it found.
    for (float from : {0.f, 37.f, -200.f}) {
        SCOPED_TRACE(from);
        Sprite* s = card();
        s->setRotation(from);
        factory()->runRotationLeftRight(s, 0.5f, false);
        h().runFor(0.45f);
        // The 0.5 passed above is a delay. At 0.45 s the card must still have its first angle, so
        // nothing may be reset when the action starts.
        EXPECT_FLOAT_EQ(s->getRotation(), from) << "still waiting";
        float least = 360.f, most = -360.f;
        for (int frame = 0; frame < 80; ++frame) {
            h().step();
            // Brings the angle into −180 to 180 before comparing, so that 352 would count as −8
            // and not as a large swing.
            least = std::min(least, std::remainder(s->getRotation(), 360.f));
            most = std::max(most, std::remainder(s->getRotation(), 360.f));
        }
        // From upright it swings out to 8 and -8 on the way.
        if (from == 0.f) {
            EXPECT_NEAR(most, 8.f, 0.1f);
            EXPECT_NEAR(least, -8.f, 0.1f);
        }
        h().runFor(0.35f);
        EXPECT_TRUE(idle(s));
        EXPECT_FLOAT_EQ(s->getRotation(), 0.f);
    }
    Sprite* forever = card();
    factory()->runRotationLeftRight(forever, 0.f, true);
    h().runFor(5.f);
    EXPECT_FALSE(idle(forever));
}

TEST_F(Factory, FlashBlinksTwiceAndEndsHiddenWithItsTag) {
    Sprite* s = card();
    factory()->runFlashAnimation(s, 77);
    EXPECT_NE(s->getActionByTag(77), nullptr);
    std::vector<int> seen;
    for (int frame = 0; frame < 40; ++frame) {
        h().step();
        // Stores an opacity only when it differs from the last one, so the list gives the order of
        // the blinks however many frames each lasts. 255, 0, 255, 0 is shown and hidden, twice.
        if (seen.empty() || seen.back() != s->getOpacity()) seen.push_back(s->getOpacity());
    }
    EXPECT_EQ(seen, (std::vector<int>{255, 0, 255, 0}));
    EXPECT_TRUE(idle(s));
    Sprite* untagged = card();
    factory()->runFlashAnimation(untagged);
    h().runFor(0.7f);
    EXPECT_EQ(untagged->getOpacity(), 0);
}

TEST_F(Factory, ExitsEndByTheEdgeAskedForAndCallBackOnlyWithBothHalves) {
    const float W = winSize().width, H = winSize().height;
    // callback and target say which of the two arguments is passed. The cases cover both, either
    // one alone and neither; the ping must come only with both.
    struct Case {
        int direction;
        bool callback, target;
        Vec2 end;  // with h the card's height, 64
    };
    // Ends are positions of the node's middle. In a window of 1024 by 768, the top exit stops at
    // 768 + 32 = 800, with the lower edge of the node just touching the window. The sideways exits
    // go two full widths from the centre, to 2560 or −1536. The bare 7 of the last case takes the
    // node to 0, 0.
    const Case cases[] = {
        {KOVAS_FactoryAnimation::ANIM_DIR_TOP, true, true, {0.5f * W, H + 32.f}},
        {KOVAS_FactoryAnimation::ANIM_DIR_BOTTOM, true, false, {0.5f * W, -32.f}},
        {KOVAS_FactoryAnimation::ANIM_DIR_RIGHT, false, true, {2.5f * W, 0.5f * H}},
        {KOVAS_FactoryAnimation::ANIM_DIR_LEFT, true, true, {-1.5f * W, 0.5f * H}},
        {7, false, false, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Counter* counter = Counter::create();
        counter->setPosition(300, 200);
        scene()->addChild(counter);
        factory()->runAnimOut(counter, c.direction, 0.5f,
                              c.callback ? kovas::KOVAS_callback(&Counter::ping) : nullptr,
                              c.target ? counter : nullptr);
        // Slightly more than the 0.5 s asked for, so the last frame of the motion and the callback
        // after it have both run.
        h().runFor(0.55f);
        EXPECT_NEAR(counter->getPositionX(), c.end.x, 0.01f);
        EXPECT_NEAR(counter->getPositionY(), c.end.y, 0.01f);
        EXPECT_EQ(counter->pings, c.callback && c.target ? 1 : 0);
    }
}

TEST_F(Factory, EntrancesDropFromAboveTheTopOntoTheirTarget) {
    for (bool bouncing : {true, false}) {
        Sprite* s = card();
        if (bouncing)
            factory()->runBouncingIn(s, 3, {100, 120});
        else
            factory()->runAnimIn(s, 0, {100, 120});
        // The start place is set by the call itself, before any time passes: centred, with the
        // middle 64 points above the top. A card 64 high is then wholly out of view, its lower
        // edge 32 points clear of the window.
        EXPECT_EQ(s->getPosition(), Vec2(0.5f * winSize().width, winSize().height + 64.f));
        h().runFor(0.15f);
        // Still there after 0.15 s: the drop begins with a short wait. By 0.95 s it must be over,
        // bounce included.
        EXPECT_EQ(s->getPosition(), Vec2(0.5f * winSize().width, winSize().height + 64.f));
        h().runFor(0.8f);
        EXPECT_TRUE(idle(s));
        EXPECT_EQ(s->getPosition(), Vec2(100, 120));
    }
}

TEST_F(Factory, DelayedCallbacksZoomsAndFades) {
    Counter* counter = Counter::create();
    scene()->addChild(counter);
    factory()->runFunctionAfter(0.5f, kovas::KOVAS_callback(&Counter::ping), counter);
    h().runFor(0.45f);
    // Checked on both sides of the 0.5 s delay: not yet at 0.45 s, exactly once at 0.55 s.
    EXPECT_EQ(counter->pings, 0);
    h().runFor(0.1f);
    EXPECT_EQ(counter->pings, 1);

    Sprite* zoom = card();
    zoom->setScale(2.f);
    factory()->runZoomInOut(zoom, 0.2f);
    h().runFor(0.8f);
    // The zoom starts from the node's own scale of 2, is at 2.1 after 0.8 s and returns to 2 by
    // 1.45 s. A zoom that assumed a scale of 1 would fail here.
    EXPECT_NEAR(zoom->getScale(), 2.1f, 1e-3f);
    h().runFor(0.65f);
    EXPECT_TRUE(idle(zoom));
    EXPECT_NEAR(zoom->getScale(), 2.f, 1e-4f);

    Sprite* out = card();
    Sprite* in = card();
    // Starts at 50, the opacity where the fade-out stops, so that reaching 255 is a real change.
    in->setOpacity(50);
    factory()->runZoomFadeOut(out);
    factory()->runZoomFadeIn(in);
    h().runFor(0.85f);
    EXPECT_EQ(out->getOpacity(), 50);
    EXPECT_FLOAT_EQ(out->getScale(), 0.5f);
    EXPECT_EQ(in->getOpacity(), 255);
    EXPECT_FLOAT_EQ(in->getScale(), 2.f);
}

TEST_F(Factory, FlipsPlayTheirSoundCallBackBetweenAndAfterAndRestoreTheCard) {
    for (bool skew : {true, false}) {
        SCOPED_TRACE(skew ? "skew" : "orbit");
        Sprite* s = card();
        // The two axes differ, so a flip that restored both from one value would be caught.
        s->setScale(1.5f, 2.f);
        std::vector<double> calls;
        // Writes into calls by reference, so both actions must have run before this round ends;
        // the 0.7 s below covers the 0.6 s of the flip.
        const auto stamp = [&] { calls.push_back(h().clock().now()); };
        const double start = h().clock().now();
        auto* mid = engine::actions::CallFunc::create(stamp);
        auto* end = engine::actions::CallFunc::create(stamp);
        sounds_.clear();
        if (skew)
            factory()->runFlipSkew(s, mid, end);
        else
            factory()->runFlipOrbit(s, mid, end);
        EXPECT_EQ(sounds_.count("flipcard.mp3"), 1u);
        h().runFor(0.7f);
        ASSERT_EQ(calls.size(), 2u);
        // The first callback belongs between the halves of the flip, the second at its end. The
        // margin of 0.03 s allows for callbacks landing on the next frame.
        EXPECT_NEAR(calls[0] - start, 0.3, 0.03);
        EXPECT_NEAR(calls[1] - start, 0.6, 0.03);
        EXPECT_FLOAT_EQ(s->getScaleX(), skew ? -1.5f : 1.5f) << "the skew flip ends mirrored";
        EXPECT_FLOAT_EQ(s->getScaleY(), 2.f);
        // Skew and colour are checked after both kinds of flip, so whatever a flip changes on the
        // way has to be put back by its end.
        EXPECT_FLOAT_EQ(s->getSkewY(), 0.f);
        EXPECT_EQ(s->getColor(), engine::core::Color3B(255, 255, 255));
    }
}

TEST_F(Factory, ShufflesDealEveryCardToADifferentCardsPlace) {
    for (bool throughCentre : {false, true}) {
        SCOPED_TRACE(throughCentre);
        std::vector<Node*> cards;
        std::vector<Vec2> places;
        // Five different places, from 100, 100 to 700, 300, so a place that is lost or taken twice
        // shows up in the comparison at the end.
        for (int i = 0; i < 5; ++i) {
            cards.push_back(card({100.f + 150.f * i, 100.f + 50.f * i}));
            places.push_back(cards.back()->getPosition());
        }
        sounds_.clear();
        if (throughCentre)
            factory()->runShuffleCardsWithOrigin(cards);
        else
            factory()->runShuffleCards(cards);
        EXPECT_EQ(sounds_.count("shuffling.mp3"), 1u);
        if (throughCentre) {
            // On this path the cards first gather at the middle of the window, 512, 384, before
            // they are dealt out.
            h().runFor(0.8f);
            const Vec2 centre(0.5f * winSize().width, 0.5f * winSize().height);
            for (Node* c : cards)
                EXPECT_LT(c->getPosition().distance(centre), 1.f);
        }
        h().runFor(0.85f);
        std::vector<Vec2> now;
        for (Node* c : cards)
            now.push_back(c->getPosition());
        // The order may be anything, but every place must be filled exactly once.
        EXPECT_TRUE(std::is_permutation(now.begin(), now.end(), places.begin(), places.end()));
    }
    // With a single card there is no other place to deal it to, so it has to end where it was.
    Sprite* alone = card({40, 40});
    factory()->runShuffleCards({alone});
    h().runFor(0.9f);
    EXPECT_EQ(alone->getPosition(), Vec2(40, 40));
    sounds_.clear();
    // An empty list is accepted, and the sound still plays: it does not depend on there being
    // cards to move.
    factory()->runShuffleCards({});
    EXPECT_EQ(sounds_.started, std::vector<std::string>{"shuffling.mp3"});
}

TEST_F(Factory, TheWinDanceComesHomeAtItsOwnSizeAndOrder) {
    Sprite* s = card({123, 45});
    s->setScale(0.5f);
    factory()->runWinAnimation(s);
    EXPECT_EQ(s->getLocalZOrder(), 0);
    h().runFor(0.55f);
    // 0.665 is 1.33 times the 0.5 the card started with; at the end the scale must be 0.5 again
    // and not a plain 1.
    EXPECT_NEAR(s->getScale(), 0.665f, 1e-4f);
    h().runFor(1.7f);
    EXPECT_TRUE(idle(s));
    EXPECT_EQ(s->getPosition(), Vec2(123, 45));
    EXPECT_FLOAT_EQ(s->getScale(), 0.5f);
}

TEST_F(Factory, ConfettiFallsFlutteringAndClearsItselfAway) {
    struct Case {
        bool longShower;
        std::size_t pieces;
    };
    for (const Case& c : {Case{false, 200}, Case{true, 800}}) {
        SCOPED_TRACE(c.pieces);
        Node* holder = Node::create();
        scene()->addChild(holder);
        if (c.longShower)
            factory()->runLongGlitter(holder);
        else
            factory()->runGlitter(holder);
        // The holder gets one child, the batch, and the pieces hang below that. Callers who count
        // or clear the holder's children meet the batch and not 200 or 800 sprites.
        ASSERT_EQ(holder->getChildrenCount(), 1u);
        auto* batch = dynamic_cast<engine::scene::SpriteBatchNode*>(holder->getChildren().front());
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->getLocalZOrder(), KOVAS_FactoryAnimation::kGlitterZOrder);
        ASSERT_EQ(batch->getChildrenCount(), c.pieces);
        for (Node* piece : batch->getChildren()) {
            ASSERT_NE(piece->getActionByTag(KOVAS_FactoryAnimation::kGlitterFlutterTag), nullptr);
            // Pieces begin at or above the top edge, so that they fall into view and do not appear
            // in the middle of the window.
            ASSERT_GE(piece->getPositionY(), winSize().height);
            ASSERT_NEAR(piece->getContentSize().width, 32.f, 1e-3f);
        }
        // Two moments bracket the fall: at 3.9 s no piece is gone, at 6.1 s all are. Pieces remove
        // themselves on landing, while the batch that held them is left to the owner of the
        // holder.
        h().runFor(3.9f);
        EXPECT_EQ(batch->getChildrenCount(), c.pieces) << "none has fallen before 4 s";
        h().runFor(2.2f);
        EXPECT_EQ(batch->getChildrenCount(), 0u);
        EXPECT_EQ(holder->getChildrenCount(), 1u) << "the empty batch stays";
    }
}

TEST_F(Factory, GridWarpsHoldTheirGridOnlyWhileTheyRunUnlessRepeating) {
    using Start = std::function<void(Node*)>;
    struct Case {
        const char* name;
        Start start;
        // Each check: after so many seconds from the start, the grid the node holds.
        std::vector<std::pair<float, std::pair<int, int>>> timeline;
        bool endsIdle;
    };
    // Columns and rows, as tiling() returns them; none is its answer for a node without a grid.
    // The ripple's 64 by 48 makes tiles of 16 points in a window of 1024 by 768.
    const std::pair<int, int> none{0, 0}, waves{15, 10}, liquid{32, 24}, ripple{64, 48};
    // In the wave and liquid cases the grid appears after the 0.5 s delay and not at the call. The
    // repeated wave waits once and then keeps its grid. The repeated liquid waits again in every
    // round: a round lasts 2.5 s, so the grid is gone at 2.6 s, back at 3.1 s and gone again at
    // 5.1 s.
    const std::vector<Case> cases = {
        {"wave once",
         [](Node* n) { factory()->runWaveAnimation(n, 1.f, 2, 10.f, 0.5f); },
         {{0.4f, none}, {0.6f, waves}, {1.4f, waves}, {1.6f, none}},
         true},
        {"wave forever",
         [](Node* n) { factory()->runWaveAnimation(n, 1.f, 2, 10.f, 0.5f, true); },
         {{0.4f, none}, {0.6f, waves}, {1.6f, waves}, {10.f, waves}},
         false},
        {"liquid once",
         [](Node* n) { factory()->runLiquidAnimation(n, 1.f, 0.5f); },
         {{0.4f, none}, {0.6f, liquid}, {2.4f, liquid}, {2.6f, none}},
         true},
        {"liquid forever",
         [](Node* n) { factory()->runLiquidAnimation(n, 1.f, 0.5f, true); },
         {{0.6f, liquid}, {2.4f, liquid}, {2.6f, none}, {3.1f, liquid}, {5.1f, none}},
         false},
        // A 1024 x 768 window would ask for a tile per point; the grid stops at 64 x 48.
        {"ripple",
         [](Node* n) { factory()->runRippple3d(n); },
         {{0.05f, ripple}, {1.95f, ripple}, {2.05f, none}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = card();
        c.start(s);
        float at = 0.f;
        for (const auto& [when, grid] : c.timeline) {
            // The timeline counts from the start but runFor takes a length, so the time already
            // run is subtracted: 0.4, 0.6, 1.4, 1.6 become steps of 0.4, 0.2, 0.8, 0.2.
            h().runFor(when - at);
            at = when;
            EXPECT_EQ(tiling(s), grid) << "at " << when << " s";
        }
        EXPECT_EQ(idle(s), c.endsIdle);
        // Keeps a repeating warp from staying in the scene during the next case.
        s->removeFromParent();
    }
}

TEST_F(Factory, AWavingPictureSwingsSidewaysUprightAndComesBackUntouched) {
    // Red on the left, blue on the right, a green band along the top: the wave moves the
    // red-blue edge, and the band shows the warped picture is not upside down.
    Node* picture = Node::create();
    picture->setContentSize({200, 200});
    // The picture covers 400 to 600 across and 300 to 500 up, which puts the red-blue edge at x =
    // 500 and the green band from 480 to 500.
    picture->setPosition({400, 300});
    picture->addChild(LayerColor::create({255, 0, 0, 255}, 100, 200));
    auto* right = LayerColor::create({0, 0, 255, 255}, 100, 200);
    right->setPosition({100, 0});
    picture->addChild(right);
    auto* band = LayerColor::create({0, 255, 0, 255}, 200, 20);
    band->setPosition({0, 180});
    picture->addChild(band);
    scene()->addChild(picture);
    h().step();
    // Taken before any warp; it serves as the reference for the moved edge and for the byte
    // comparison at the end.
    const engine::render::Image plain = h().screenshot();

    // Shown top row first: the picture spans window rows 768-500 .. 768-300.
    const auto rgb = [](const engine::render::Image& image, int x, int yUp) {
        // yUp counts from the bottom while the image's rows run from the top, so the row is turned
        // round: in an image 768 high, 495 becomes row 272. A pixel takes 4 bytes, of which the
        // first three are returned.
        const std::uint8_t* p =
            image.getData() + (static_cast<std::size_t>(image.getHeight() - 1 - yUp) *
                                   static_cast<std::size_t>(image.getWidth()) +
                               static_cast<std::size_t>(x)) *
                                  4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};
    // Checks the layout itself first. If these points did not have their colours, the comparisons
    // with the warped image would mean nothing.
    ASSERT_EQ(rgb(plain, 450, 350), red);
    ASSERT_EQ(rgb(plain, 550, 350), blue);
    ASSERT_EQ(rgb(plain, 500, 495), green);

    factory()->runWaveAnimation(picture, 1.f, 1, 40.f, 0.f);
    h().runFor(0.2f);
    ASSERT_NE(picture->getGrid(), nullptr);
    const engine::render::Image warped = h().screenshot();
    EXPECT_EQ(rgb(warped, 500, 495), green) << "the top stays at the top";
    // 305 lies just above the lower edge, where an upside-down picture would show its green band.
    EXPECT_NE(rgb(warped, 500, 305), green) << "and the bottom at the bottom";
    int movedRows = 0;
    // Samples 15 points to either side of the edge in 35 rows, 305 to 475, all below the green
    // band. Where the edge has swung past one of the two points, that point changes colour and the
    // row counts once.
    for (int y = 305; y < 480; y += 5)
        if (rgb(warped, 485, y) != rgb(plain, 485, y) || rgb(warped, 515, y) != rgb(plain, 515, y))
            ++movedRows;
    EXPECT_GT(movedRows, 10) << "the red-blue edge swings sideways";

    h().runFor(1.f);
    ASSERT_EQ(picture->getGrid(), nullptr);
    const engine::render::Image after = h().screenshot();
    // Must hold before the comparison below, which reads as many bytes from the second image as
    // the first one has.
    ASSERT_EQ(after.getDataLength(), plain.getDataLength());
    EXPECT_TRUE(
        std::equal(plain.getData(), plain.getData() + plain.getDataLength(), after.getData()))
        << "plain again once the grid is gone";
}

}  // namespace
}  // namespace widgets_test

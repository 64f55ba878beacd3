// The banner ring's layout, its automatic steps, and the drag, snap and swipe of a finger.
#include "KOVAS/catalogue/KOVAS_Store_LoopScroll.h"

#include <algorithm>
#include <cmath>

#include "KOVAS/catalogue/KOVAS_Store_Entry.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_LabelTTF.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/ShownOnScreen.h"

namespace kovas {

namespace {

using engine::actions::CallFunc;
using engine::actions::DelayTime;
using engine::actions::Sequence;

// Shows a ring of banners through five neighbouring slots and moves them by timer, drag or swipe.
// A step forwards or backwards only changes which banner each slot holds and places one new banner
// at the outer end; the visible motion is a separate slide applied equally to all five. A finger
// on the strip stops the timer and the slides, and lifting it snaps the nearest banner to the
// middle and starts the timer again. The touching and swiped flags decide whether the drag, the
// edge check or the swipe's slide controls the banners.
constexpr const char* kLogTag = "store-carousel";
constexpr enumPressEffect kNoPressedLook = 3;
// Shares of the strip: the banners' top, their height, the gap between two, their title's
// size, and how far a finger goes sideways before it drags instead of tapping.
constexpr float kTopShare = 0.98f;
// On a strip 400 high the banners hang from 392 and are 352 tall, which leaves 40 below them for a
// title of size 30.
constexpr float kHeightShare = 0.88f;
constexpr float kGapShare = 0.025f;
constexpr float kTitleShare = 0.075f;
constexpr float kDragShare = 0.1f;

}  // namespace

KOVAS_Store_LoopScroll* KOVAS_Store_LoopScroll::create(const engine::core::Rect& rect,
                                                       const KOVAS_Store_Config& config,
                                                       bool usingDefault) {
    auto* carousel = new KOVAS_Store_LoopScroll();
    return engine::core::autoreleasedOrNull(carousel,
                                            carousel->initWithRect(rect, config, usingDefault));
}

// Out of line: the listener's type is only complete here.
KOVAS_Store_LoopScroll::~KOVAS_Store_LoopScroll() = default;

bool KOVAS_Store_LoopScroll::initWithRect(const engine::core::Rect& area,
                                          const KOVAS_Store_Config& config, bool usingDefault) {
    if (!Node::init()) return false;
    // Must be set before the banners are made, because createBanner scales them by the strip's
    // height.
    rect = area;
    setContentSize(rect.size);
    setAnchorPoint({0.f, 0.f});

    // A banner without a picture is left out of every round, so the ring never shows a hole.
    std::vector<const KOVAS_Store_Config::Banner*> entries;
    for (const KOVAS_Store_Config::Banner& banner : config.getBanners())
        if (KOVAS_KidsControlButton2* button = createBanner(banner, usingDefault)) {
            entries.push_back(&banner);
            objects.push_back(button);
        }
    // Counts the different banners, not the copies added below, so a lone banner is still
    // recognised after the ring has been filled up.
    objectCount = static_cast<int>(entries.size());
    if (entries.empty()) return false;
    // A button can stand in only one slot, so a short list is filled up with copies. Each pass
    // adds a whole round, A B C A B C, which keeps the order unbroken where the ring closes.
    while (objects.size() < kMinObjects)
        for (const KOVAS_Store_Config::Banner* banner : entries)
            if (KOVAS_KidsControlButton2* button = createBanner(*banner, usingDefault))
                objects.push_back(button);
    if (objects.size() < kMinObjects) return false;

    setupPlaceHolder();
    // The neighbours of a lone banner would be its own copies. They are hidden, and with no timer,
    // recogniser or listener the banner stays still but can be tapped.
    if (objectCount < 2) {
        for (int slot : {FarLeft, Left, Right, FarRight})
            shown[slot]->setVisible(false);
        return true;
    }
    waitForAutoMove();
    auto* swipes = engine::input::SwipeGestureRecognizer::create();
    swipes->didSwipe = [this](engine::input::SwipeGestureRecognizer::Direction d) { didSwipe(d); };
    addChild(swipes, 1);

    listener = engine::input::EventListenerTouchOneByOne::create();
    // The strip follows the finger without taking it from the banner buttons, which need the same
    // touch for their taps.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::input::Touch* t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](engine::input::Touch* t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](engine::input::Touch* t) { onTouchEnded(t); };
    // A cancelled touch ends like a lifted one, otherwise the strip would stay off centre with its
    // timer stopped.
    listener->onTouchCancelled = [this](engine::input::Touch* t) { onTouchEnded(t); };
    return true;
}

KOVAS_KidsControlButton2* KOVAS_Store_LoopScroll::createBanner(
    const KOVAS_Store_Config::Banner& banner, bool usingDefault) {
    KOVAS_KidsControlButton2* button =
        KOVAS_Store_Entry::createButton(banner, usingDefault, kLogTag);
    if (!button) return nullptr;
    const float height = rect.size.height;
    button->setEnableSemplifiedKidsControl(true);
    button->setEffect(kNoPressedLook);
    // The entry lives in the panel's catalogue, which outlives the carousel.
    button->setUserData(const_cast<KOVAS_Store_Config::Banner*>(&banner));
    button->setNotPassThrough(false);
    button->setDiscardTouchOnAlphaChannel(false);
    button->setSelectorPressed(this, KOVAS_selector(&KOVAS_Store_LoopScroll::pressedButton), true);
    // Anchored at the middle of the top edge: placeBeside relies on x being the centre, and
    // kTopShare on y being the top.
    button->setAnchorPoint({0.5f, 1.f});
    addChild(button);
    const engine::core::Size picture = button->getContentSize();
    // On a strip 400 high a picture 704 tall gets scale 0.5. The title is a child of the button,
    // so its size is divided by that scale: 60 in the picture's units is drawn as 30.
    const float scale = kHeightShare * height / picture.height;
    button->setScale(scale);
    const std::string title =
        KOVAS_Store_Entry::cutTitle(banner.getDataTitle(), kTitleKeep, kTitleLongest);
    if (KOVAS_LabelTTF* label =
            KOVAS_Store_Entry::createTitle(title, kTitleShare * height / scale)) {
        label->setAnchorPoint({0.5f, 1.f});
        label->setPosition(0.5f * picture.width, 0.f);
        KOVAS_Store_Entry::fitTitle(label, picture.width);
        button->addChild(label, 1);
    }
    return button;
}

// --- The five on show ---------------------------------------------------------------------------

KOVAS_KidsControlButton2* KOVAS_Store_LoopScroll::object(int index) const {
    const int n = static_cast<int>(objects.size());
    // The remainder of a negative number is negative in C++, hence the second step: index -2 in a
    // ring of 6 gives -2, then 4.
    return objects[static_cast<std::size_t>(((index % n) + n) % n)];
}

void KOVAS_Store_LoopScroll::placeBeside(KOVAS_KidsControlButton2* banner,
                                         const KOVAS_KidsControlButton2* neighbour,
                                         bool onTheRight) {
    const float gap = kGapShare * rect.size.width;
    // Positions are centres, so half of each width and the gap lie between them: two banners 500
    // wide on a strip of 1000 stand 525 apart. The neighbour must already be in place.
    const float offset = 0.5f * neighbour->getBoundingBox().size.width + gap +
                         0.5f * banner->getBoundingBox().size.width;
    // A slide still running from an earlier place would carry the banner away from the new one.
    banner->stopActionByTag(kSlideTag);
    banner->setPosition(neighbour->getPositionX() + (onTheRight ? offset : -offset),
                        kTopShare * rect.size.height);
    banner->setVisible(true);
}

void KOVAS_Store_LoopScroll::setupPlaceHolder() {
    currentIndex = 0;
    for (KOVAS_KidsControlButton2* banner : objects)
        banner->setVisible(false);
    for (int slot = FarLeft; slot <= FarRight; ++slot)
        shown[slot] = object(currentIndex + slot - Centre);
    // The middle comes first and the others follow outwards, as each takes its place from the
    // neighbour nearer the middle.
    shown[Centre]->setPosition(0.5f * rect.size.width, kTopShare * rect.size.height);
    shown[Centre]->setVisible(true);
    placeBeside(shown[Right], shown[Centre], true);
    placeBeside(shown[FarRight], shown[Right], true);
    placeBeside(shown[Left], shown[Centre], false);
    placeBeside(shown[FarLeft], shown[Left], false);
}

void KOVAS_Store_LoopScroll::incrementCurrentObjectIndex() {
    currentIndex = (currentIndex + 1) % static_cast<int>(objects.size());
    // Hidden before the new banner is placed, because in a ring of exactly five the one leaving on
    // the left is also the one entering on the right, and placeBeside shows it again.
    shown[FarLeft]->setVisible(false);
    // The old Right becomes Centre without moving on the screen. The last slot holds the departed
    // banner until the next line replaces it.
    std::rotate(shown.begin(), shown.begin() + 1, shown.end());
    shown[FarRight] = object(currentIndex + 2);
    placeBeside(shown[FarRight], shown[Right], true);
}

void KOVAS_Store_LoopScroll::decrementCurrentObjectIndex() {
    const int n = static_cast<int>(objects.size());
    currentIndex = (currentIndex + n - 1) % n;
    shown[FarRight]->setVisible(false);
    // Reverse iterators turn the slots the other way: the old Left becomes Centre and the first
    // slot is free for the new banner.
    std::rotate(shown.rbegin(), shown.rbegin() + 1, shown.rend());
    shown[FarLeft] = object(currentIndex - 2);
    placeBeside(shown[FarLeft], shown[Left], false);
}

// --- Movement -----------------------------------------------------------------------------------

void KOVAS_Store_LoopScroll::waitForAutoMove() {
    // The wait and the repeating steps share one tag, so starting either replaces the other. The
    // first step comes after both delays, since startAutoMove begins with a delay of its own.
    stopActionByTag(kAutoMoveTag);
    auto* wait = Sequence::create(
        {DelayTime::create(kFirstWaitSeconds), CallFunc::create([this] { startAutoMove(); })});
    wait->setTag(kAutoMoveTag);
    runAction(wait);
}

void KOVAS_Store_LoopScroll::startAutoMove() {
    stopActionByTag(kAutoMoveTag);
    auto* steps = engine::actions::RepeatForever::create(
        Sequence::create({DelayTime::create(kAutoMoveSeconds),
                          CallFunc::create([this] { animatePlaceHolders(); })}));
    steps->setTag(kAutoMoveTag);
    runAction(steps);
}

void KOVAS_Store_LoopScroll::stopAutoMove() {
    stopActionByTag(kAutoMoveTag);
    // Every banner stops together, so the gaps between them stay as they are.
    stopSlides();
}

void KOVAS_Store_LoopScroll::stopSlides() {
    for (KOVAS_KidsControlButton2* banner : shown)
        banner->stopActionByTag(kSlideTag);
}

void KOVAS_Store_LoopScroll::animatePlaceHolders() {
    // Measured before the step, while the incoming banner is still Right: at 1025 on a strip 1000
    // wide the distance is -525. The banner added by the step then slides along with the rest.
    const float dx = 0.5f * rect.size.width - shown[Right]->getPositionX();
    incrementCurrentObjectIndex();
    movePlaceHolders(dx, kAutoSlideSeconds);
}

void KOVAS_Store_LoopScroll::movePlaceHolders(float dx, float seconds) {
    for (KOVAS_KidsControlButton2* banner : shown) {
        // The new slide replaces a running one from wherever the banner stands. Equal distance,
        // time and easing for all five keep the gaps constant.
        banner->stopActionByTag(kSlideTag);
        auto* slide =
            engine::actions::ActionEase::create(engine::actions::MoveBy::create(seconds, {dx, 0.f}),
                                                engine::actions::EaseCurve::sineInOut());
        slide->setTag(kSlideTag);
        banner->runAction(slide);
    }
}

void KOVAS_Store_LoopScroll::moveShownBy(float dx) {
    for (KOVAS_KidsControlButton2* banner : shown)
        banner->setPositionX(banner->getPositionX() + dx);
}

void KOVAS_Store_LoopScroll::centerPlaceHolders() {
    const float middle = 0.5f * rect.size.width;
    int nearest = FarLeft;
    // Distances are compared in whole points, and only a strictly smaller one wins, so on a tie
    // the slot further left is kept.
    long best = std::lround(std::abs(shown[FarLeft]->getPositionX() - middle));
    for (int slot = Left; slot <= FarRight; ++slot) {
        const long distance = std::lround(std::abs(shown[slot]->getPositionX() - middle));
        if (distance < best) {
            best = distance;
            nearest = slot;
        }
    }
    // Taken before the slots shift, for the same banner would be in another slot afterwards. At
    // most one of the two loops runs: twice for an outermost slot, not at all when Centre is
    // nearest.
    const float dx = middle - shown[nearest]->getPositionX();
    for (int step = Centre; step < nearest; ++step)
        incrementCurrentObjectIndex();
    for (int step = Centre; step > nearest; --step)
        decrementCurrentObjectIndex();
    movePlaceHolders(dx, kSnapSeconds);
}

void KOVAS_Store_LoopScroll::didSwipe(engine::input::SwipeGestureRecognizer::Direction direction) {
    // The recogniser watches the whole screen; only a drag that began on the strip counts.
    if (!touching || swiped) return;
    const bool left = direction == engine::input::SwipeGestureRecognizer::Direction::Left;
    // The banner that comes in is on the side the finger moves away from: Right for a swipe to the
    // left. Its distance has to be read before the step renames the slots.
    const float dx = 0.5f * rect.size.width - shown[left ? Right : Left]->getPositionX();
    if (left)
        incrementCurrentObjectIndex();
    else
        decrementCurrentObjectIndex();
    // From here until the next touch, moves no longer drag, update no longer steps and the lift
    // does not snap, so nothing disturbs the slide started below.
    swiped = true;
    // A swipe is never a tap, even when it ends on the banner it started on.
    if (pressed) pressed->setIsPressed(false);
    pressed = nullptr;
    movePlaceHolders(dx, kSnapSeconds);
}

void KOVAS_Store_LoopScroll::update(float /*dt*/) {
    // After a swipe the banners are on their way to the next one: their old places are no
    // longer a drag past the edge.
    if (!touching || swiped) return;
    // A banner dragged past the strip's edge hands the middle to its neighbour.
    const float x = shown[Centre]->getPositionX();
    // The step moves no shown banner; it renames the slots so that a long drag keeps finding
    // banners at the outer ends. On a strip 1000 wide with banners 525 apart, a Centre at 1010
    // passes the role to its neighbour at 485. Each frame makes one step at most.
    if (x > rect.size.width)
        decrementCurrentObjectIndex();
    else if (x < 0.f)
        incrementCurrentObjectIndex();
}

// --- Touches ------------------------------------------------------------------------------------

void KOVAS_Store_LoopScroll::pressedButton(engine::core::Ref* sender) {
    // A banner's press counts only when it arrives before onTouchBegan has taken a finger; after
    // that it would belong to another one.
    if (touching) return;
    pressed = dynamic_cast<KOVAS_KidsControlButton2*>(sender);
}

bool KOVAS_Store_LoopScroll::onTouchBegan(engine::input::Touch* touch) {
    // One finger drives the strip at a time, and a strip that is not on show must not react to
    // touches at its place.
    if (touching || objectCount < 2 || !engine::ui::isShownOnScreen(this)) return false;
    const engine::core::Vec2 at = convertToNodeSpace(touch->getLocation());
    if (!engine::core::Rect({}, rect.size).containsPoint(at)) return false;
    touching = true;
    touchId = touch->getID();
    touchStartX = at.x;
    swiped = false;
    // Banners caught in the middle of a slide stop where they are, and the drag continues from
    // there.
    stopAutoMove();
    return true;
}

void KOVAS_Store_LoopScroll::onTouchMoved(engine::input::Touch* touch) {
    if (touch->getID() != touchId || swiped) return;
    const float x = convertToNodeSpace(touch->getLocation()).x;
    // Only sideways travel from the start counts: more than 100 on a strip 1000 wide. A shorter
    // one still moves the banners but leaves the tap possible.
    if (pressed && std::abs(x - touchStartX) > kDragShare * rect.size.width) {
        pressed->setIsPressed(false);
        pressed = nullptr;
    }
    // Both points are converted before subtracting, so the banners keep up with the finger even
    // when a parent is scaled.
    moveShownBy(x - convertToNodeSpace(touch->getPreviousLocation()).x);
}

void KOVAS_Store_LoopScroll::onTouchEnded(engine::input::Touch* touch) {
    if (touch->getID() != touchId) return;
    touching = false;
    touchId = -1;
    pressed = nullptr;
    // After a swipe the banners are already sliding to their places, and a snap would replace that
    // slide.
    if (!swiped) centerPlaceHolders();
    // Skips the longer way through waitForAutoMove: the next step comes one kAutoMoveSeconds after
    // the lift.
    startAutoMove();
}

void KOVAS_Store_LoopScroll::onEnter() {
    Node::onEnter();
    // A lone banner has no listener, and the check keeps a strip that enters again from
    // registering the same one twice.
    if (listener && !listener->isRegistered())
        engine::scene::Director::getInstance()
            .getEventDispatcher()
            .addEventListenerWithSceneGraphPriority(listener, this);
    // Drives the edge check in update, which does nothing until a finger is down.
    scheduleUpdate();
}

void KOVAS_Store_LoopScroll::onExit() {
    // A finger still down when the strip leaves is forgotten; the next drag starts afresh.
    touching = false;
    // A late move or end of the forgotten finger no longer matches and is ignored.
    touchId = -1;
    pressed = nullptr;
    Node::onExit();
}

}  // namespace kovas

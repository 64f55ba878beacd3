// Choosing the gestures, spreading their events over frames, and the hang watchdog.
#include "desktop/Monkey.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/input/InputEvent.h"
#include "engine/platform/Window.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/pages/QuitQuestion.h"

namespace desktop {

namespace {

using Type = engine::input::InputEvent::Type;
using engine::core::Vec2;

// Out of a hundred gestures.
constexpr int kTapShare = 60;
constexpr int kDragShare = 25;
constexpr int kBackShare = 7;
// Frames between gestures, at most; a page gets time to answer.
constexpr int kMostIdleFrames = 40;
// The fingers' own numbers; the mouse needs none.
constexpr long kFirstFinger = 101;
constexpr long kSecondFinger = 102;

}  // namespace

// The watchdog runs as soon as it is constructed and reads settings_, framesDone_ and stopping_,
// so watchdog_ must stay declared after them in the class. The window's size is read once, here.
Monkey::Monkey(engine::platform::Window& window, Settings settings)
    : window_(window),
      settings_(settings),
      random_(settings.seed),
      size_(window.getSize()),
      watchdog_([this] { watch(); }) {}

// The watchdog looks at the flag between sleeps, so the join can take about 200 ms.
Monkey::~Monkey() {
    stopping_ = true;
    watchdog_.join();
}

void Monkey::watch() {
    using Clock = std::chrono::steady_clock;
    // No frame count is -1, so the first look counts as a change and starts the clock. A program
    // that never finishes its first frame is caught too.
    long seen = -1;
    auto since = Clock::now();
    while (!stopping_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long now = framesDone_;
        if (now != seen) {
            seen = now;
            since = Clock::now();
            continue;
        }
        const double stalled = std::chrono::duration<double>(Clock::now() - since).count();
        if (stalled < kHangSeconds) continue;
        std::fprintf(stderr, "monkey: hang: no frame for %.0f s after frame %ld (seed %u)\n",
                     stalled, now, settings_.seed);
        std::fflush(stderr);
        // Leaves without running destructors or exit handlers, which could block on the stuck main
        // thread; ~Monkey would even wait for this very thread.
        std::_Exit(kHangExitCode);
    }
}

bool Monkey::quitQuestionShows() const {
    engine::scene::Scene* scene = engine::scene::Director::getInstance().getRunningScene();
    if (!scene) return false;
    for (engine::scene::Node* page : scene->getChildren())
        if (page->getChildByTag(game::QuitQuestion::kTag)) return true;
    return false;
}

void Monkey::beforeFrame() {
    if (pending_.empty()) {
        // A negative count means the last pause is used up. A draw of 3 lets three frames pass and
        // acts on the fourth, leaving -1; the next pause is drawn once that gesture's frames have
        // been played.
        if (idleFrames_ < 0) idleFrames_ = between(0, kMostIdleFrames);
        // The question only takes Back once its box has dropped in, so Back comes again
        // until it has gone; nothing else touches the page meanwhile.
        if (idleFrames_-- == 0) {
            if (quitQuestionShows()) {
                ++noAnswers_;
                back();
            } else {
                startGesture();
            }
        }
    }
    // Tested again because a gesture may just have been queued; its frame 0 is then played in this
    // same call.
    if (pending_.empty()) return;
    for (const Event& event : pending_.front()) {
        event();
        ++events_;
    }
    // A frame without events is removed as well: that is how a held press lasts.
    pending_.pop_front();
}

void Monkey::afterFrame() {
    ++frames_;
    // The watchdog reads this atomic copy; frames_ itself stays with the main thread.
    framesDone_ = frames_;
    pages_.insert(engine::scene::Director::getInstance().getRunningPageName());
}

void Monkey::report() const {
    std::string pages;
    for (const std::string& page : pages_)
        pages += (pages.empty() ? "" : ",") + page;
    // The events are single injected calls, while taps, drags and pairs count whole gestures. A
    // Back sent to the quit question is in the last count, not among the other Backs.
    std::printf(
        "monkey: seed %u, %.0f s of game time, %ld events (%ld taps, %ld drags, %ld Back, "
        "%ld two-finger touches, %ld Back on the quit question), %zu pages seen: %s\n",
        settings_.seed, static_cast<double>(frames_) * kFrameSeconds, events_, taps_, drags_,
        backs_, pairs_, noAnswers_, pages_.size(), pages.c_str());
    std::fflush(stdout);
}

// Adds empty frames until `frame` exists. Events given to one frame run in the order they were
// added.
void Monkey::at(std::size_t frame, Event event) {
    while (pending_.size() <= frame)
        pending_.emplace_back();
    pending_[frame].push_back(std::move(event));
}

// Both ends are included. Every random choice comes through here, so adding, removing or
// reordering a call changes all later choices for the same seed.
int Monkey::between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

// A width of 1280 gives 0 to 1279, so the point is inside the window. The braces fix the order of
// the draws, x before y, which a seed's run depends on.
Vec2 Monkey::randomPoint() {
    return {static_cast<float>(between(0, static_cast<int>(size_.width) - 1)),
            static_cast<float>(between(0, static_cast<int>(size_.height) - 1))};
}

void Monkey::startGesture() {
    // 0 to 59 is a tap, 60 to 84 a drag, 85 to 91 Back, and the remaining 92 to 99 two fingers.
    const int pick = between(0, 99);
    if (pick < kTapShare) {
        tap();
    } else if (pick < kTapShare + kDragShare) {
        drag();
    } else if (pick < kTapShare + kDragShare + kBackShare) {
        ++backs_;
        back();
    } else {
        twoFingers();
    }
}

void Monkey::tap() {
    ++taps_;
    const Vec2 p = randomPoint();
    // A release in the same frame as the press now and then, as a quick mouse gives.
    const std::size_t held = static_cast<std::size_t>(between(0, 6));
    // Queued before the release, so the press still comes first when `held` is 0.
    at(0, [this, p] { window_.injectTouch(Type::TouchBegan, p); });
    at(held, [this, p] { window_.injectTouch(Type::TouchEnded, p); });
}

void Monkey::drag() {
    ++drags_;
    const Vec2 from = randomPoint(), to = randomPoint();
    const int frames = between(2, 40);
    // Several moves a frame at times, as a fast mouse gives.
    const int movesAFrame = between(1, 3);
    at(0, [this, from] { window_.injectTouch(Type::TouchBegan, from); });
    const int moves = frames * movesAFrame;
    for (int i = 1; i <= moves; ++i) {
        const Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves));
        // With 2 frames and 3 moves a frame, moves 1 to 3 fall on frame 1 and 4 to 6 on frame 2;
        // the release follows on frame 3, where the last move ended.
        at(static_cast<std::size_t>((i - 1) / movesAFrame + 1),
           [this, p] { window_.injectTouch(Type::TouchMoved, p); });
    }
    at(static_cast<std::size_t>(frames + 1),
       [this, to] { window_.injectTouch(Type::TouchEnded, to); });
}

// Leaves the counting to its callers, which tell a random Back from an answer to the quit
// question.
void Monkey::back() {
    at(0, [this] { window_.injectKey(engine::input::kKeyBack, true); });
    at(1, [this] { window_.injectKey(engine::input::kKeyBack, false); });
}

void Monkey::twoFingers() {
    ++pairs_;
    const Vec2 a = randomPoint(), b = randomPoint();
    // Measured from the starting points, so that a + shiftA and b + shiftB are random points
    // inside the window too.
    const Vec2 shiftA = randomPoint() - a, shiftB = randomPoint() - b;
    const int frames = between(1, 30);
    const std::size_t second = static_cast<std::size_t>(between(0, 3));
    at(0, [this, a] { window_.injectFinger(kFirstFinger, Type::TouchBegan, a); });
    at(second, [this, b] { window_.injectFinger(kSecondFinger, Type::TouchBegan, b); });
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        // Neither finger moves before both are down. With `second` 2 and 3 frames, the moves fall
        // on frames 3 to 5 and `end` is 6.
        const std::size_t frame = second + static_cast<std::size_t>(i);
        at(frame,
           [this, p = a + shiftA * t] { window_.injectFinger(kFirstFinger, Type::TouchMoved, p); });
        at(frame, [this, p = b + shiftB * t] {
            window_.injectFinger(kSecondFinger, Type::TouchMoved, p);
        });
    }
    // Lifted in either order.
    const std::size_t end = second + static_cast<std::size_t>(frames) + 1;
    // A draw of 0 lifts the first finger just ahead of the second in the same frame, by queue
    // order; a draw of 1 lifts it a frame later.
    at(end + static_cast<std::size_t>(between(0, 1)),
       [this, p = a + shiftA] { window_.injectFinger(kFirstFinger, Type::TouchEnded, p); });
    at(end, [this, p = b + shiftB] { window_.injectFinger(kSecondFinger, Type::TouchEnded, p); });
}

}  // namespace desktop

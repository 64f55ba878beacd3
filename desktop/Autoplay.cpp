// The autoplay's road through the game and the small tasks it is made of. A task runs once a
// frame before the window is polled and puts at most one event a frame on the window's queue,
// so every tap and drag is seen by the game frame by frame as a player's would be.
#include "desktop/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "game/app/PageQuery.h"
#include "game/pages/PaintPageLayer.h"

namespace desktop {

namespace {

using engine::core::Vec2;
using engine::input::InputEvent;
using game::PageQuery;
using Page = PageQuery::Page;

constexpr int kThemeCount = 9;
// Frames a piece takes from where it lies to its place.
constexpr int kDragFrames = 14;
constexpr int kStrokePoints = 24;
constexpr int kPenCount = game::PaintPageLayer::kPenCount;
// Pens used on each picture, among those the strip shows without scrolling (which ones depends
// on the window's shape).
constexpr int kPensUsed = 5;
constexpr int kRubberTag = game::PaintPageLayer::kRubberTag;
// Balloons are popped in the middle band of the window, clear of the buttons in the top corners
// and the promotion at the bottom edge.
constexpr float kBalloonBandLow = 0.25f, kBalloonBandHigh = 0.75f;
// A tap that did not do what it was for is made again after this many frames (something
// passing over the button may have taken it).
constexpr int kRetryFrames = 30;
// A pop-up still shown this long after Back gets Back again.
constexpr double kBackRepeatSeconds = 1.0;

// A memory figure of this process from the kernel's status lines: "VmRSS:" resident now,
// "VmHWM:" the highest resident so far.
double statusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) {
            std::istringstream fields(line.substr(key.size()));
            double kilobytes = 0.0;
            fields >> kilobytes;
            return kilobytes / 1024.0;
        }
    return 0.0;
}

float easeInOut(float t) {
    return t * t * (3.f - 2.f * t);
}

bool mainPageReady() {
    return PageQuery::page() == Page::Main && PageQuery::acceptsInput();
}

// The pen strip has slid in: its pens take taps.
bool penStripResting() {
    for (int pen = 1; pen <= kPenCount; ++pen)
        if (PageQuery::pen(pen)) return true;
    return false;
}

// True once the page is changing away from `page` (or has).
std::function<bool()> leftPage(Page page) {
    return [page] { return PageQuery::page() != page || !PageQuery::acceptsInput(); };
}

bool paintPageReady() {
    return PageQuery::page() == Page::Paint && PageQuery::acceptsInput() &&
           !PageQuery::modalShown();
}

}  // namespace

Autoplay::Autoplay(engine::platform::Window& window, engine::render::Renderer& renderer,
                   Settings settings, std::function<std::string()> lastSavedPicture)
    : window_(window),
      renderer_(renderer),
      settings_(std::move(settings)),
      lastSavedPicture_(std::move(lastSavedPicture)) {
    if (settings_.themes.empty())
        for (int theme = 1; theme <= kThemeCount; ++theme)
            settings_.themes.push_back(theme);
    if (!settings_.screenshots.empty()) {
        std::error_code failed;
        std::filesystem::create_directories(settings_.screenshots, failed);
    }
    addSteps();
    if (settings_.until.empty()) return;
    const auto last = std::find_if(steps_.begin(), steps_.end(),
                                   [&](const Step& step) { return step.name == settings_.until; });
    if (last == steps_.end())
        fail("not played: --autoplay-until names no step " + settings_.until);
    else
        steps_.erase(last + 1, steps_.end());
}

// --- The road -------------------------------------------------------------------------------

void Autoplay::add(std::string name, std::function<Reached()> start) {
    steps_.push_back({std::move(name), std::move(start)});
}

void Autoplay::addSteps() {
    add("0-splash", [] { return [] { return PageQuery::page() == Page::Splash; }; });
    add("0-main", [this] {
        closePopUps();
        return [] {
            return mainPageReady() && !PageQuery::modalShown() && PageQuery::themeButtonsShown();
        };
    });
    addPanelSteps();
    for (int theme : settings_.themes)
        addThemeSteps(theme);
    add("0-quit-question", [this] {
        closePopUps();
        pressBack();
        return [] { return PageQuery::messageBoxYes().has_value(); };
    });
    add("0-quit", [this] {
        tap([] { return PageQuery::messageBoxYes(); });
        return [] { return engine::scene::Director::getInstance().isEnding(); };
    });
}

void Autoplay::addPanelSteps() {
    add("0-more-games", [this] {
        tapUntil([] { return PageQuery::moreGamesButton(); },
                 [] { return PageQuery::catalogueShown(); });
        return [] { return PageQuery::catalogueClose().has_value(); };
    });
    add("0-more-games-closed", [this] {
        tapUntil([] { return PageQuery::catalogueClose(); },
                 [] { return !PageQuery::catalogueShown(); });
        return [] { return mainPageReady() && !PageQuery::modalOnPage(); };
    });
    // The information button leaves the child's world: the gate asks its sum first, and the
    // panel comes once it is answered.
    add("0-gate", [this] {
        tapUntil([] { return PageQuery::infoButton(); }, [] { return PageQuery::gateShown(); });
        return [] { return PageQuery::gateAnswer().has_value(); };
    });
    add("0-info", [this] {
        tap([] { return PageQuery::gateAnswer(); });
        return [] { return !PageQuery::gateShown() && PageQuery::infoPanelClose().has_value(); };
    });
    add("0-info-closed", [this] {
        tapUntil([] { return PageQuery::infoPanelClose(); },
                 [] { return !PageQuery::infoPanelShown(); });
        return [] { return mainPageReady() && !PageQuery::modalOnPage(); };
    });
}

void Autoplay::addThemeSteps(int theme) {
    const std::string t = std::to_string(theme) + "-";
    add(t + "puzzle", [this, theme] {
        closePopUps();
        tapUntil([theme] { return PageQuery::themeButton(theme); }, leftPage(Page::Main));
        return [] {
            return PageQuery::page() == Page::Puzzle && PageQuery::acceptsInput() &&
                   PageQuery::piecesReady();
        };
    });
    add(t + "puzzle-done", [this] {
        then(solvePuzzle());
        return [] { return PageQuery::puzzleCompleted(); };
    });
    add(t + "balloons", [this] {
        balloonsPopped_ = 0;
        then(popBalloons());
        return [this] {
            return PageQuery::balloonsLeft() == 0 && balloonsPopped_ > 0 &&
                   !PageQuery::modalShown();
        };
    });
    add(t + "paint", [this] {
        tapUntil([] { return PageQuery::paintButton(); }, leftPage(Page::Puzzle));
        // The pen strip has slid in.
        return [] { return paintPageReady() && penStripResting(); };
    });
    add(t + "pens", [this] {
        const std::size_t before = PageQuery::paintSteps();
        auto chosen = std::make_shared<std::vector<int>>();
        for (int n = 0; n < kPensUsed; ++n) {
            choosePen(chosen);
            strokeAcrossPicture(0.3f + 0.1f * static_cast<float>(n));
        }
        return [before, chosen] {
            return chosen->size() == kPensUsed && PageQuery::paintSteps() >= before + kPensUsed;
        };
    });
    add(t + "brushes", [this] {
        const std::size_t before = PageQuery::paintSteps();
        chooseBrush(2);
        strokeAcrossPicture(0.45f);
        chooseBrush(1);
        strokeAcrossPicture(0.55f);
        return [before] {
            return PageQuery::paintSteps() >= before + 2 && PageQuery::brushType() == 1;
        };
    });
    add(t + "rubber", [this] {
        const std::size_t before = PageQuery::paintSteps();
        choosePen(kRubberTag);
        strokeAcrossPicture(0.5f);
        return [before] {
            return PageQuery::paintSteps() >= before + 1 && PageQuery::selectedPen() == kRubberTag;
        };
    });
    // The border is kept between visits: it is switched until it shows the state asked for.
    for (const bool on : {true, false})
        add(t + (on ? "magic-on" : "magic-off"), [this, on] {
            const std::size_t before = PageQuery::paintSteps();
            choosePen(std::make_shared<std::vector<int>>());
            tapUntil([] { return PageQuery::magicButton(); },
                     [on] { return PageQuery::magicBorderOn() == on; });
            strokeUntilPainted(before);
            return [before, on] {
                return PageQuery::magicBorderOn() == on && PageQuery::paintSteps() >= before + 1;
            };
        });
    add(t + "clear-question", [this] {
        tapUntil([] { return PageQuery::eraseButton(); }, [] { return PageQuery::modalShown(); });
        return [] { return PageQuery::messageBoxYes().has_value(); };
    });
    add(t + "cleared", [this] {
        const std::size_t before = PageQuery::paintSteps();
        tapUntil([] { return PageQuery::messageBoxYes(); },
                 [] { return !PageQuery::modalShown(); });
        return
            [before] { return !PageQuery::modalOnPage() && PageQuery::paintSteps() >= before + 1; };
    });
    add(t + "saved", [this] {
        const std::string before = lastSavedPicture_();
        tapUntil([] { return PageQuery::saveButton(); }, [] { return PageQuery::modalShown(); });
        return [this, before] {
            return lastSavedPicture_() != before && paintPageReady() && !PageQuery::modalOnPage();
        };
    });
    add(t + "back", [this] {
        tapUntil([] { return PageQuery::backButton(); }, leftPage(Page::Paint));
        return [] { return mainPageReady() && PageQuery::themeButtonsShown(); };
    });
}

// --- Running the steps ----------------------------------------------------------------------

double Autoplay::now() const {
    return engine::scene::Director::getInstance().getClock().now();
}

void Autoplay::beginStep() {
    started_ = true;
    tasks_.clear();
    stepStart_ = now();
    stepFirstFrame_ = frames_;
    stepWallStart_ = std::chrono::steady_clock::now();
    reached_ = steps_[current_].start();
}

void Autoplay::beforeFrame() {
    if (finished()) return;
    if (!started_) beginStep();
    injected_ = false;
    // Tasks that are done without touching anything let the next one act in the same frame.
    while (!tasks_.empty() && !injected_) {
        if (!tasks_.front()()) break;
        tasks_.pop_front();
    }
}

void Autoplay::afterFrame() {
    if (finished()) return;
    ++frames_;
    if (!started_) return;
    if (tasks_.empty() && reached_()) {
        stepReached();
        return;
    }
    if (now() - stepStart_ > settings_.stepSeconds)
        fail("not reached within " + std::to_string(static_cast<int>(settings_.stepSeconds)) +
             " s of game time");
}

void Autoplay::stepReached() {
    const Step& step = steps_[current_];
    if (!settings_.screenshots.empty()) {
        const std::string file =
            (std::filesystem::path(settings_.screenshots) / (step.name + ".png")).string();
        if (!renderer_.readImage().saveToFile(file, engine::render::Image::Format::Png)) {
            fail("its screenshot could not be written to " + file);
            return;
        }
    }
    const std::chrono::duration<double, std::milli> wall =
        std::chrono::steady_clock::now() - stepWallStart_;
    figures_.push_back({step.name, frames_ - stepFirstFrame_, now() - stepStart_, wall.count(),
                        statusMegabytes("VmRSS:"), statusMegabytes("VmHWM:")});
    ++current_;
    started_ = false;
}

void Autoplay::fail(const std::string& why) {
    failed_ = true;
    failure_ = why;
}

bool Autoplay::report() const {
    double wall = 0.0, game = 0.0;
    long frames = 0;
    for (const Figures& f : figures_) {
        std::printf(
            "autoplay step %-18s frames %5ld game_s %7.2f wall_ms %9.1f rss_mb %6.1f "
            "peak_rss_mb %6.1f\n",
            f.name.c_str(), f.frames, f.gameSeconds, f.wallMilliseconds, f.residentMegabytes,
            f.peakResidentMegabytes);
        wall += f.wallMilliseconds;
        game += f.gameSeconds;
        frames += f.frames;
    }
    std::printf(
        "autoplay total steps %zu of %zu frames %ld game_s %.2f wall_ms %.1f "
        "peak_rss_mb %.1f\n",
        figures_.size(), steps_.size(), frames, game, wall, statusMegabytes("VmHWM:"));
    std::fflush(stdout);
    if (current_ >= steps_.size()) return true;
    const std::string& step = steps_[current_].name;
    if (failed_)
        std::fprintf(stderr, "quintaro: autoplay step %s %s\n", step.c_str(), failure_.c_str());
    else
        std::fprintf(stderr, "quintaro: autoplay step %s not reached: the game ended first\n",
                     step.c_str());
    return false;
}

// --- Input -----------------------------------------------------------------------------------

void Autoplay::touch(int type, Vec2 at) {
    window_.injectTouch(static_cast<InputEvent::Type>(type), at);
    injected_ = true;
}

void Autoplay::waitFor(std::function<bool()> condition) {
    then(std::move(condition));
}

void Autoplay::tap(PointSource where) {
    // Down where the thing is once it can be had, up at the same point the next frame.
    auto at = std::make_shared<std::optional<Vec2>>();
    then([this, where = std::move(where), at] {
        if (*at) {
            touch(static_cast<int>(InputEvent::Type::TouchEnded), **at);
            return true;
        }
        *at = where();
        if (*at) touch(static_cast<int>(InputEvent::Type::TouchBegan), **at);
        return false;
    });
}

void Autoplay::tapUntil(PointSource where, std::function<bool()> done) {
    struct State {
        std::optional<Vec2> down;
        int pause = 0;
    };
    auto state = std::make_shared<State>();
    then([this, where = std::move(where), done = std::move(done), state] {
        using Type = InputEvent::Type;
        if (state->down) {
            touch(static_cast<int>(Type::TouchEnded), *state->down);
            state->down.reset();
            state->pause = kRetryFrames;
            return false;
        }
        if (done()) return true;
        if (state->pause > 0) {
            --state->pause;
            return false;
        }
        state->down = where();
        if (state->down) touch(static_cast<int>(Type::TouchBegan), *state->down);
        return false;
    });
}

void Autoplay::pressBack() {
    for (const bool pressed : {true, false})
        then([this, pressed] {
            window_.injectKey(engine::input::kKeyBack, pressed);
            injected_ = true;
            return true;
        });
}

void Autoplay::strokeAcrossPicture(float height) {
    // The path is laid when the stroke begins, over the picture where the page shows it then.
    auto path = std::make_shared<std::vector<Vec2>>();
    auto next = std::make_shared<std::size_t>(0);
    then([this, path, next, height] {
        if (path->empty()) {
            const auto picture = PageQuery::picture();
            if (!picture) return false;
            for (int i = 0; i < kStrokePoints; ++i) {
                const float along = static_cast<float>(i) / (kStrokePoints - 1);
                const float wave = 0.04f * std::sin(along * 12.f);
                path->push_back({picture->getMinX() + picture->size.width * (0.2f + 0.6f * along),
                                 picture->getMinY() + picture->size.height * (height + wave)});
            }
        }
        const std::size_t i = (*next)++;
        using Type = InputEvent::Type;
        const Type type = i == 0                 ? Type::TouchBegan
                          : i + 1 < path->size() ? Type::TouchMoved
                                                 : Type::TouchEnded;
        touch(static_cast<int>(type), (*path)[i]);
        return i + 1 >= path->size();
    });
}

void Autoplay::strokeUntilPainted(std::size_t before, std::size_t attempt) {
    // With the border on, a stroke that begins on a line paints nothing, as it does for a child;
    // the next height is tried until one begins inside an area.
    static constexpr float kHeights[] = {0.5f, 0.35f, 0.65f, 0.8f, 0.2f};
    if (attempt >= std::size(kHeights)) return;
    strokeAcrossPicture(kHeights[attempt]);
    then([this, before, attempt] {
        if (PageQuery::paintSteps() < before + 1) strokeUntilPainted(before, attempt + 1);
        return true;
    });
}

void Autoplay::choosePen(int tag) {
    tap([tag] { return PageQuery::pen(tag); });
    waitFor([tag] { return PageQuery::selectedPen() == tag; });
}

void Autoplay::choosePen(std::shared_ptr<std::vector<int>> chosen) {
    // A pen not chosen yet, picked when the tap comes from those that show, spread over the
    // strip; the waiting task looks for the one picked.
    auto tag = std::make_shared<int>(0);
    tap([chosen, tag]() -> std::optional<Vec2> {
        std::vector<int> candidates;
        for (int pen = 1; pen <= kPenCount; ++pen)
            if (PageQuery::pen(pen) && pen != PageQuery::selectedPen() &&
                std::find(chosen->begin(), chosen->end(), pen) == chosen->end())
                candidates.push_back(pen);
        if (candidates.empty()) return std::nullopt;
        *tag = candidates[(chosen->size() * 5 + 2) % candidates.size()];
        chosen->push_back(*tag);
        return PageQuery::pen(*tag);
    });
    waitFor([tag] { return PageQuery::selectedPen() == *tag; });
}

void Autoplay::chooseBrush(int tag) {
    tap([] { return PageQuery::shownBrush(); });
    waitFor([] { return PageQuery::brushRowOpen(); });
    tap([tag] { return PageQuery::brushChoice(tag); });
    waitFor([tag] { return !PageQuery::brushRowMoving() && PageQuery::brushType() == tag; });
}

void Autoplay::closePopUps() {
    struct State {
        bool keyDown = false;
        double lastBack = -1e9;
    };
    auto state = std::make_shared<State>();
    then([this, state] {
        if (state->keyDown) {
            window_.injectKey(engine::input::kKeyBack, false);
            injected_ = true;
            state->keyDown = false;
            state->lastBack = now();
            return false;
        }
        if (!mainPageReady()) return false;
        if (!PageQuery::modalShown()) return true;
        // A pop-up on its way in takes Back only once it is there: Back again until it goes.
        if (now() - state->lastBack >= kBackRepeatSeconds) {
            window_.injectKey(engine::input::kKeyBack, true);
            injected_ = true;
            state->keyDown = true;
        }
        return false;
    });
}

Autoplay::Task Autoplay::solvePuzzle() {
    // Each loose piece in turn: the finger goes down on it, and once the page says which piece
    // it holds (the one on top there), it carries that one home over a few frames.
    struct State {
        enum class Phase { Pick, Check, Carry, Lift } phase = Phase::Pick;
        Vec2 from, to;
        int frame = 0;
    };
    auto state = std::make_shared<State>();
    return [this, state] {
        using Type = InputEvent::Type;
        using Phase = State::Phase;
        switch (state->phase) {
            case Phase::Pick: {
                if (!PageQuery::piecesReady() || !PageQuery::acceptsInput()) return false;
                const auto pieces = PageQuery::pieces();
                const auto loose = std::find_if(pieces.begin(), pieces.end(),
                                                [](const auto& p) { return !p.locked; });
                if (loose == pieces.end()) return true;
                state->from = loose->at;
                touch(static_cast<int>(Type::TouchBegan), state->from);
                state->phase = Phase::Check;
                return false;
            }
            case Phase::Check: {
                const int held = PageQuery::selectedPiece();
                if (held < 0) {
                    // Nothing taken (a piece still rocking under the hint): try again.
                    touch(static_cast<int>(Type::TouchEnded), state->from);
                    state->phase = Phase::Pick;
                    return false;
                }
                const PageQuery::Piece piece = PageQuery::pieces()[static_cast<std::size_t>(held)];
                // The piece follows the finger's movement, so the finger ends as far from
                // where it went down as the piece is from home.
                state->to = state->from + (piece.home - piece.at);
                state->frame = 0;
                state->phase = Phase::Carry;
                [[fallthrough]];
            }
            case Phase::Carry: {
                const float t = easeInOut(static_cast<float>(++state->frame) / kDragFrames);
                touch(static_cast<int>(Type::TouchMoved),
                      state->from + (state->to - state->from) * t);
                if (state->frame >= kDragFrames) state->phase = Phase::Lift;
                return false;
            }
            case Phase::Lift:
                touch(static_cast<int>(Type::TouchEnded), state->to);
                state->phase = Phase::Pick;
                return false;
        }
        return false;
    };
}

Autoplay::Task Autoplay::popBalloons() {
    auto down = std::make_shared<std::optional<Vec2>>();
    return [this, down] {
        using Type = InputEvent::Type;
        if (*down) {
            touch(static_cast<int>(Type::TouchEnded), **down);
            down->reset();
            ++balloonsPopped_;
            return false;
        }
        if (PageQuery::balloonsLeft() == 0) return true;
        const float height = engine::scene::Director::getInstance().getWinSize().height;
        for (const Vec2& at : PageQuery::poppableBalloons())
            if (at.y > kBalloonBandLow * height && at.y < kBalloonBandHigh * height) {
                *down = at;
                touch(static_cast<int>(Type::TouchBegan), at);
                break;
            }
        return false;
    };
}

}  // namespace desktop

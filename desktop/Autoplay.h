// The game playing itself from the splash to the quit question: each chosen theme opened from
// its main-page button, every piece dragged home, the balloons popped, the paint page's pens,
// brushes, rubber and magic border used, the drawing cleared and saved, and Back to the main
// page. Every touch and key goes onto the window's own event queue, the path a player's input
// takes; where to touch is read from the running page. Each step has a name ("3-puzzle-done":
// theme, then what happened), a screenshot and a time limit on the game's clock.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine::platform {
class Window;
}
namespace engine::render {
class Renderer;
}

namespace desktop {

class Autoplay {
  public:
    struct Settings {
        std::vector<int> themes;    // in the order played; empty: all nine
        std::string screenshots;    // folder for one PNG per step; empty: none
        std::string until;          // the last step played; empty: every step
        double stepSeconds = 40.0;  // of game time, before a step counts as not reached
    };
    // `lastSavedPicture` names the last drawing the platform saved.
    Autoplay(engine::platform::Window& window, engine::render::Renderer& renderer,
             Settings settings, std::function<std::string()> lastSavedPicture);

    // Puts this frame's input on the window's queue; call before the window is polled.
    void beforeFrame();
    // Looks at what the frame did; call after it is drawn and before the buffers swap.
    void afterFrame();
    bool finished() const { return failed_ || current_ >= steps_.size(); }
    // Finished with every step it was to play.
    bool succeeded() const { return !failed_ && current_ >= steps_.size(); }
    // Prints a line of figures per step reached; names the step not reached on stderr. True
    // when every step was reached.
    bool report() const;

  private:
    // Runs once a frame before the poll until it says it is done.
    using Task = std::function<bool()>;
    using Reached = std::function<bool()>;
    struct Step {
        std::string name;
        // Queues the step's input and gives the test that tells the step has happened.
        std::function<Reached()> start;
    };
    struct Figures {
        std::string name;
        long frames = 0;
        double gameSeconds = 0.0;
        double wallMilliseconds = 0.0;
        double residentMegabytes = 0.0;  // when the step was reached
        double peakResidentMegabytes = 0.0;
    };
    using PointSource = std::function<std::optional<engine::core::Vec2>()>;

    void addSteps();
    // The more-games catalogue opened and closed, the gate passed to the information panel and
    // that closed.
    void addPanelSteps();
    void addThemeSteps(int theme);
    void add(std::string name, std::function<Reached()> start);
    void beginStep();
    void stepReached();
    void fail(const std::string& why);
    double now() const;

    // Input, queued as tasks.
    void then(Task task) { tasks_.push_back(std::move(task)); }
    void waitFor(std::function<bool()> condition);
    void tap(PointSource where);
    // Taps until `done`, each tap a while after the last; nothing when it is done already.
    void tapUntil(PointSource where, std::function<bool()> done);
    void pressBack();
    // A wavy line across the picture at `height` (0 bottom to 1 top).
    void strokeAcrossPicture(float height);
    // Strokes at one height after another until the page has more steps than `before`.
    void strokeUntilPainted(std::size_t before, std::size_t attempt = 0);
    void choosePen(int tag);
    // A pen that shows and is not in `chosen` yet; it is added there.
    void choosePen(std::shared_ptr<std::vector<int>> chosen);
    void chooseBrush(int tag);
    // Back until no pop-up or box covers the main page.
    void closePopUps();
    Task solvePuzzle();
    Task popBalloons();

    void touch(int type, engine::core::Vec2 at);

    engine::platform::Window& window_;
    engine::render::Renderer& renderer_;
    Settings settings_;
    std::function<std::string()> lastSavedPicture_;
    std::vector<Step> steps_;
    std::size_t current_ = 0;
    bool started_ = false;
    bool failed_ = false;
    std::string failure_;
    std::deque<Task> tasks_;
    Reached reached_;
    bool injected_ = false;  // this frame's input is on the queue
    long frames_ = 0;
    long stepFirstFrame_ = 0;
    double stepStart_ = 0.0;
    std::chrono::steady_clock::time_point stepWallStart_;
    std::vector<Figures> figures_;
    int balloonsPopped_ = 0;
};

}  // namespace desktop

// Decides when the child, back on the main page after playing, sees one pop-up: the promotion
// banner of the feed or the request to rate the game. Play actions are counted as pages open;
// the whole schedule (actions left, minutes of the next pop-ups) lives in the settings store in
// minutes since 1970, so it survives restarts. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace kovas {

class KOVAS_PopupManager {
  public:
    // Seconds since the Unix epoch: the frame clock cannot give calendar time; tests fix it.
    using WallClock = std::function<std::int64_t()>;

    static constexpr int kActionsPerSession = 2;
    static constexpr int kActionsTotal = 8;
    static constexpr std::int32_t kMinutesPerDay = 1440;

    // Made on first use and kept for the life of the process.
    static KOVAS_PopupManager* sharedInstance();
    // Makes every counting page tell the manager it was opened.
    static void connect();

    // One play action: fewer actions left before the next pop-up.
    void actionEvent();
    // On the page of the running scene, at most one pop-up, when one is due.
    void chooseAndShowPopup();

    bool isActionPending() const { return actionPending; }
    void setWallClock(WallClock clock);
    // Whole minutes since the Unix epoch, the unit of every time in the schedule.
    std::int32_t currentMinute() const;

  private:
    KOVAS_PopupManager();

    bool actionPending = false;
    WallClock clock_;
};

}  // namespace kovas

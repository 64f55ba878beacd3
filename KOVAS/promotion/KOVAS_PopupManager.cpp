// The pop-up schedule: counting play actions and choosing between the promotion banner, the
// platform's own rating sheet and the game's rating pop-up.
#include "KOVAS/promotion/KOVAS_PopupManager.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/promotion/KOVAS_AdvManager.h"
#include "KOVAS/promotion/KOVAS_PromoBox.h"
#include "KOVAS/promotion/KOVAS_VotePopup.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"

namespace kovas {

namespace {

// Counts play actions in the settings store and, when asked, puts at most one pop-up on the
// running page. actionEvent() runs two stored counters down and raises a flag;
// chooseAndShowPopup() uses that flag up, so it goes on to the schedule only after a new action.
// The counters and pop-up times outlast a restart, the flag does not. connect() has to run before
// the service hook can reach the manager.
std::int64_t systemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Looks only at the scene's direct children and takes the first page among them; null when there
// is no scene or no page.
KOVAS_PageLayer* runningPage() {
    engine::scene::Scene* scene = engine::scene::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (engine::scene::Node* child : scene->getChildren())
        if (auto* page = dynamic_cast<KOVAS_PageLayer*>(child)) return page;
    return nullptr;
}

}  // namespace

KOVAS_PopupManager::KOVAS_PopupManager() : clock_(systemSeconds) {}

KOVAS_PopupManager* KOVAS_PopupManager::sharedInstance() {
    static auto* manager = new KOVAS_PopupManager();
    return manager;
}

void KOVAS_PopupManager::connect() {
    KOVAS_Services::get().popupActionEvent = [] { sharedInstance()->actionEvent(); };
}

void KOVAS_PopupManager::setWallClock(WallClock clock) {
    // An empty function brings the system clock back, so clock_ can always be called; calling an
    // empty std::function would throw.
    clock_ = clock ? std::move(clock) : WallClock(systemSeconds);
}

std::int32_t KOVAS_PopupManager::currentMinute() const {
    return static_cast<std::int32_t>(clock_() / 60);
}

void KOVAS_PopupManager::actionEvent() {
    actionPending = true;
    auto& settings = engine::storage::SettingsStore::getInstance();
    // The counters may run below zero, which counts as used up: from an unset store the session
    // counter goes 1, 0, -1. The total starts at 8 and goes to 7.
    settings.setInt("ACTIONS_GAME_LEFT_SESSION",
                    settings.getInt("ACTIONS_GAME_LEFT_SESSION", kActionsPerSession) - 1);
    settings.setInt("ACTIONS_GAME_LEFT_TOTAL",
                    settings.getInt("ACTIONS_GAME_LEFT_TOTAL", kActionsTotal) - 1);
    settings.flush();
}

void KOVAS_PopupManager::chooseAndShowPopup() {
    KOVAS_PageLayer* page = runningPage();
    if (!page || !actionPending) return;
    // Cleared after the page check but before the schedule checks: without a page the action is
    // kept for a later call, while a call that finds nothing due still uses it up.
    actionPending = false;

    auto& settings = engine::storage::SettingsStore::getInstance();
    const int recent = settings.getInt("ACTIONS_GAME_LEFT_SESSION", 0);
    const int total = settings.getInt("ACTIONS_GAME_LEFT_TOTAL", 0);
    const std::int32_t now = currentMinute();
    const int nextVote = settings.getInt("MINUTES_NEXT_POPUP_VOTE", 0);
    // With last = 1000, minutes up to and including 2440 are refused and 2441 is the first to
    // pass. The sum is made in 64 bits, so a large stored value cannot overflow it.
    const int last = settings.getInt("TIME_LAST_POPUP", 0);
    // At most one pop-up a day, and only after enough play.
    if (total > 0 || recent > 0 || now <= static_cast<std::int64_t>(last) + kMinutesPerDay) return;

    if (KOVAS_PromoBox::showDueBannerOn(page)) {
        const auto banner = KOVAS_AdvManager::sharedInstance()->getCurrentBanner();
        settings.setInt("TIME_LAST_POPUP", now);
        settings.setInt("ACTIONS_GAME_LEFT_TOTAL", kActionsTotal);
        settings.setInt("ACTIONS_GAME_LEFT_SESSION", kActionsPerSession);
        // A feed's repeat time is outside input: a huge one must not wrap round to the past.
        const std::int64_t repeat = banner ? banner->getRepeatTime() : 0;
        // A repeat time of 24 gives now + 1440 minutes. A negative one is raised to now.
        settings.setInt("MINUTES_NEXT_POPUP_PROMO",
                        static_cast<std::int32_t>(std::clamp<std::int64_t>(
                            now + repeat * 60, now, std::numeric_limits<std::int32_t>::max())));
    } else {
        // A value other than 0 skips the rating request this once; the reset below lets the next
        // turn ask.
        if (settings.getInt("ID_NEXT_POPUP", 0) == 0) {
            KOVAS_Bridge* bridge = KOVAS_Bridge::sharedBridge();
            // The game's own pop-up is the fallback when the platform answers false, and only it
            // waits for the minute in nextVote.
            if (bridge->requestReview())
                bridge->trackEvent("Vote", "requestReview", "", 0);
            else if (nextVote <= now)
                KOVAS_VotePopup::showOn(page);
        }
        settings.setInt("ID_NEXT_POPUP", 0);
    }
    settings.flush();
}

}  // namespace kovas

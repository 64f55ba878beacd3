// Every launch seeds the C runtime's generator from the clock, so the parental gate's first
// sum (and the promotion picture, and the pop-in sounds) differ from one launch to the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "KOVAS/widgets/KOVAS_KidsControlPopUp.h"
#include "engine/core/Ref.h"
#include "engine/storage/SettingsStore.h"
#include "game/app/Application.h"
#include "tests/KOVAS/RecordingBridge.h"
#include "tests/support/Harness.h"

namespace {

TEST(LaunchSeedTest, LaunchesAtDifferentTimesAskDifferentFirstSums) {
    testsupport::Harness harness;
    ASSERT_TRUE(harness.ok());
    tests::TempFolder folder;
    engine::storage::SettingsStore::getInstance().open(folder.file("settings.json"));
    tests::RecordingBridge::install();

    std::set<std::string> sums;
    constexpr std::int64_t kFirstLaunch = 1'700'000'000;
    for (std::int64_t launch = 0; launch < 6; ++launch) {
        // A child relaunching the game a few seconds later each time; each launch is a new
        // process, whose generator starts as if seeded with 1.
        std::srand(1);
        game::Application app([=] { return kFirstLaunch + 7 * launch; });
        ASSERT_TRUE(app.didFinishLaunching());
        engine::core::RefPtr<kovas::KOVAS_KidsControlPopUp> gate =
            kovas::KOVAS_KidsControlPopUp::create(false);
        ASSERT_NE(gate, nullptr);
        sums.insert(gate->getSumLabel()->getString());
    }
    EXPECT_GE(sums.size(), 3u) << "the same few sums on every launch";

    kovas::KOVAS_Bridge::setSharedBridge(nullptr);
    engine::storage::SettingsStore::getInstance().open(folder.file("unused.json"));
}

}  // namespace

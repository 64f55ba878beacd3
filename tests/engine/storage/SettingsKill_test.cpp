// A player's settings survive the game being killed in the middle of a save: a child process
// saves over and over and is killed with SIGKILL at random points; every time, the file reads
// back whole, as the save before or the save under way.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/SettingsStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::core::LogCode;
using engine::storage::SettingsStore;

namespace {

// Sizes vary from save to save so that a cut-short file would differ in length too.
std::string payloadFor(std::int32_t generation) {
    std::string payload(1000 + static_cast<std::size_t>(generation) * 7919 % 65536, ' ');
    for (std::size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<char>('a' + (i + static_cast<std::size_t>(generation)) % 26);
    }
    return payload;
}

struct Progress {
    char kind;  // 'B' before a flush, 'D' after it
    std::int32_t generation;
};

[[noreturn]] void saveForever(const std::string& path, int reportFd) {
    SettingsStore store(path);
    std::int32_t generation = store.getInt("generation", 0);
    for (;;) {
        ++generation;
        store.setInt("generation", generation);
        store.setString("payload", payloadFor(generation));
        store.setBool("odd", generation % 2 == 1);
        Progress before{'B', generation};
        if (write(reportFd, &before, sizeof before) != sizeof before) _exit(3);
        if (!store.flush()) _exit(4);
        Progress after{'D', generation};
        if (write(reportFd, &after, sizeof after) != sizeof after) _exit(3);
    }
}

// Files in `folder` besides the settings themselves: what a killed save left.
int temporaryFiles(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename() != "settings.json";
    return count;
}

// Waits for the child's first report, so the kill lands among the saves, not before them. No
// deadline: on a slow or busy machine (an emulator, say) the first save can take many seconds,
// and a child that ends without one closes the pipe, which ends the wait too.
bool waitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, -1) < 0)
        if (errno != EINTR) return false;
    return true;
}

TEST(SettingsKill, AKilledSaveLeavesThePreviousOrTheNewContents) {
    tests::TempFolder folder;
    const std::string path = folder.file("settings.json");
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    constexpr int kKills = 200;
    int killedMidWrite = 0;
    std::int32_t lastSeen = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            saveForever(path, fds[1]);
        }
        close(fds[1]);
        ASSERT_TRUE(waitReadable(fds[0]));
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;

        std::int32_t begun = 0, done = 0;
        Progress report{};
        while (read(fds[0], &report, sizeof report) == sizeof report) {
            (report.kind == 'B' ? begun : done) = report.generation;
        }
        close(fds[0]);
        if (temporaryFiles(folder.path()) > 0) ++killedMidWrite;

        tests::LogCapture log;
        SettingsStore store(path);
        ASSERT_EQ(log.count(LogCode::SettingsDamaged), 0u);
        std::int32_t generation = store.getInt("generation", 0);
        if (begun > done) {
            EXPECT_TRUE(generation == begun - 1 || generation == begun)
                << "saving " << begun << ", file holds " << generation;
        } else {
            EXPECT_EQ(generation, done);
        }
        EXPECT_GE(generation, lastSeen);
        if (generation > 0) {
            EXPECT_EQ(store.getString("payload", ""), payloadFor(generation));
            EXPECT_EQ(store.getBool("odd", false), generation % 2 == 1);
        }
        lastSeen = generation;
        if (testing::Test::HasFailure()) break;
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged-1"));
    EXPECT_GT(lastSeen, 0);
    // Each saving child cleared what the one killed before it left; the next save here clears
    // the last one's.
    SettingsStore store(path);
    store.setInt("generation", lastSeen + 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(temporaryFiles(folder.path()), 0);
    std::printf("[ figures  ] %d kills, %d of them during a write, %d saves completed\n", kKills,
                killedMidWrite, lastSeen);
}

}  // namespace

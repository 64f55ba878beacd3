// The atomic-write helper: new contents replace old ones whole, and a failing write leaves
// the old file as it was with no temporary file behind.
#include "engine/storage/AtomicWrite.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::core::LogCode;
using engine::storage::atomicWrite;

namespace {

// Looks at the entry itself without following links, so even a link that points nowhere counts as
// a file left behind.
bool exists(const std::string& path) {
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

// A full disk, for this process only: writes beyond `bytes` fail with EFBIG.
class FileSizeLimit {
  public:
    // Going over the limit raises SIGXFSZ, which by default ends the process, so the signal is
    // ignored before the limit drops. Only the soft limit is lowered: a process may raise that
    // again up to the hard one without special rights, which the destructor relies on.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(AtomicWrite, ReplacesTheWholeFile) {
    tests::TempFolder folder;
    std::string path = folder.file("drawing.bin");
    // The length is given because the first byte is zero, where a plain C string would end.
    std::string binary("\0\x01\xff\n\r", 5);
    // The longest contents come first, so a write that failed to shorten the file would leave old
    // bytes after the new ones.
    for (std::string contents :
         {std::string(100000, 'a'), binary, std::string(), std::string("x")}) {
        ASSERT_TRUE(atomicWrite(path, contents));
        EXPECT_EQ(tests::TempFolder::read(path), contents);
        EXPECT_FALSE(exists(path + ".tmp"));
    }
}

TEST(AtomicWrite, AFullDiskKeepsTheOldFile) {
    tests::TempFolder folder;
    std::string path = folder.write("settings.json", "old contents");
    tests::LogCapture log;
    {
        // 64 KiB against a limit of 4096 bytes makes the write fail after it has begun. The block
        // lifts the limit before the checks.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(atomicWrite(path, std::string(64 * 1024, 'n')));
    }
    EXPECT_EQ(tests::TempFolder::read(path), "old contents");
    EXPECT_FALSE(exists(path + ".tmp"));
    EXPECT_EQ(log.count(LogCode::FileWriteFailed), 1u);
}

TEST(AtomicWrite, FailuresLeaveNoTemporaryFile) {
    tests::TempFolder folder;
    // The target folder is not empty, so the last check can show that the failed write left its
    // contents alone.
    std::filesystem::create_directories(folder.file("a-folder/inside"));
    struct Case {
        const char* name;
        std::string target;
    };
    const Case cases[] = {
        {"the target is a folder", folder.file("a-folder")},
        {"the folder does not exist", folder.file("missing/settings.json")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tests::LogCapture log;
        EXPECT_FALSE(atomicWrite(c.target, "new"));
        EXPECT_FALSE(exists(c.target + ".tmp"));
        EXPECT_EQ(log.count(LogCode::FileWriteFailed), 1u);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("a-folder/inside")));
}

TEST(AtomicWrite, WritersOnSeveralThreadsNeverMixTheirContents) {
    tests::TempFolder folder;
    std::string path = folder.file("shared.txt");
    constexpr int kThreads = 6, kWrites = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&path, t] {
            for (int i = 0; i < kWrites; ++i) {
                // Letter and length both depend on the thread: thread 2 writes 2994 times 'c'.
                // Mixed contents would break one or the other.
                EXPECT_TRUE(atomicWrite(path, std::string(1000 + t * 997, char('a' + t))));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::string contents = tests::TempFolder::read(path);
    ASSERT_FALSE(contents.empty());
    // Which thread wrote last is open, so the first letter names the writer and the rest must
    // match it.
    int t = contents[0] - 'a';
    EXPECT_EQ(contents, std::string(1000 + t * 997, char('a' + t)));
    EXPECT_FALSE(exists(path + ".tmp"));
}

}  // namespace

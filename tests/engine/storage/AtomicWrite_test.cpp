// The atomic-write helper: new contents replace old ones whole, a failing write leaves the old
// file as it was with no temporary file behind, nothing planted where a write goes is written
// through, and what a killed write left behind is cleared.
#include "engine/storage/AtomicWrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/FullDisk.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::core::LogCode;
using engine::storage::atomicWrite;
using engine::storage::NewFile;
using engine::storage::writeNewFile;

namespace {

// Looks at the entry itself without following links, so even a link that points nowhere counts as
// a file left behind.
bool exists(const std::string& path) {
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

// The names in `folder`, links and all, sorted.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The number of a process that has ended, as a killed game's would be.
pid_t endedProcess() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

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
        tests::FullDisk limit(4096);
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

namespace {

// A link planted at a name a write puts its temporary file under: the old fixed name, and
// every other one of the names this process numbers its temporary files by (the write then
// finds a free one between them). The link's target is never written, and the write lands.
TEST(AtomicWrite, NeverWritesThroughALinkAtATemporaryName) {
    tests::TempFolder folder;
    const std::string outside = folder.write("elsewhere/precious.txt", "precious");
    std::filesystem::create_directories(folder.file("game"));
    for (bool newFile : {false, true}) {
        SCOPED_TRACE(newFile ? "new file" : "replacing a file");
        const std::string path = folder.file(newFile ? "game/drawing-1.png" : "game/list.xml");
        std::filesystem::create_symlink(outside, path + ".tmp");
        const std::string mine = path + ".writing-" + std::to_string(getpid()) + "-";
        for (int number = 0; number < 4096; number += 2)
            std::filesystem::create_symlink(outside, mine + std::to_string(number) + ".tmp");

        if (newFile)
            EXPECT_EQ(writeNewFile(path, "drawing"), NewFile::Written);
        else
            EXPECT_TRUE(atomicWrite(path, "list"));
        EXPECT_EQ(tests::TempFolder::read(outside), "precious");
        EXPECT_EQ(tests::TempFolder::read(path), newFile ? "drawing" : "list");
        EXPECT_FALSE(std::filesystem::is_symlink(path));
        EXPECT_FALSE(exists(path + ".tmp")) << "the old fixed name is cleared, link and all";
    }
}

// A write killed half-way leaves its temporary file; the next write into the folder removes
// it, whichever file it was for, but not one a running writer (another thread of this game,
// or another game) is still filling.
TEST(AtomicWrite, ClearsWhatAKilledWriteLeftBehind) {
    tests::TempFolder folder;
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(getppid());
    const std::string ours = std::to_string(getpid());
    folder.write("settings.json.writing-" + ended + "-3.tmp", "half a file");
    folder.write("list_adv.xml.writing-" + ended + "-0.tmp", "half a list");
    folder.write("settings.json.tmp", "the old fixed name");
    folder.write("list_adv.xml.writing-" + running + "-1.tmp", "another game's");
    folder.write("settings.json.writing-" + ours + "-900000.tmp", "another thread's");
    folder.write("holiday.2024-05.tmp", "not ours");
    folder.write("notes.writing-soon.tmp", "not ours either");

    ASSERT_TRUE(atomicWrite(folder.file("settings.json"), "{}"));
    EXPECT_EQ(entries(folder.path()),
              (std::vector<std::string>{"holiday.2024-05.tmp",
                                        "list_adv.xml.writing-" + running + "-1.tmp",
                                        "notes.writing-soon.tmp", "settings.json",
                                        "settings.json.writing-" + ours + "-900000.tmp"}));

    folder.write("drawing-1.png.writing-" + ended + "-7.tmp", "half a drawing");
    EXPECT_EQ(writeNewFile(folder.file("drawing-1.png"), "png"), NewFile::Written);
    EXPECT_FALSE(exists(folder.file("drawing-1.png.writing-" + ended + "-7.tmp")));
}

// A new file takes a name only when nothing at all is there; what is there stays as it was.
TEST(AtomicWrite, ANewFileNeverReplacesAnything) {
    tests::TempFolder folder;
    const std::string outside = folder.write("elsewhere/precious.txt", "precious");
    const std::string nowhere = folder.file("elsewhere/made-by-the-save.png");
    folder.write("gallery/drawing-1.png", "an earlier drawing");
    std::filesystem::create_directories(folder.file("gallery/drawing-2.png"));
    std::filesystem::create_symlink(outside, folder.file("gallery/drawing-3.png"));
    std::filesystem::create_symlink(nowhere, folder.file("gallery/drawing-4.png"));
    struct Case {
        const char* what;
        std::string name;
        NewFile expected;
    };
    const Case cases[] = {
        {"a file", "drawing-1.png", NewFile::Taken},
        {"a folder", "drawing-2.png", NewFile::Taken},
        {"a link to a file", "drawing-3.png", NewFile::Taken},
        {"a link to nothing", "drawing-4.png", NewFile::Taken},
        {"nothing", "drawing-5.png", NewFile::Written},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tests::LogCapture log;
        EXPECT_EQ(writeNewFile(folder.file("gallery/" + c.name), "new drawing"), c.expected);
        EXPECT_EQ(log.problems(), 0u);
    }
    EXPECT_EQ(tests::TempFolder::read(folder.file("gallery/drawing-1.png")), "an earlier drawing");
    EXPECT_EQ(tests::TempFolder::read(outside), "precious");
    EXPECT_FALSE(exists(nowhere));
    EXPECT_EQ(tests::TempFolder::read(folder.file("gallery/drawing-5.png")), "new drawing");
    EXPECT_EQ(entries(folder.file("gallery")).size(), 5u) << "no temporary file is left";

    tests::LogCapture log;
    EXPECT_EQ(writeNewFile(folder.file("missing/drawing-1.png"), "png"), NewFile::Failed);
    EXPECT_EQ(log.count(LogCode::FileWriteFailed), 1u);
}

}  // namespace

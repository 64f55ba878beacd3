// Asset lookup along the search path, whole-file reads and the writable folder.
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tests/support/TempFolder.h"

using engine::storage::FileUtils;

namespace {

// FileUtils is one instance for the process: every test puts back what it changed.
class FileUtilsTest : public testing::Test {
  protected:
    // Runs before each test, so the saved list is the one in force before that test changes
    // anything.
    void SetUp() override { savedSearchPaths_ = files().getSearchPaths(); }
    void TearDown() override {
        files().setSearchPaths(savedSearchPaths_);
        files().setWritablePath("");
    }
    static FileUtils& files() { return FileUtils::getInstance(); }

    // GoogleTest builds a new fixture for each test, so both folders start out empty every time.
    tests::TempFolder first_, second_;

  private:
    std::vector<std::string> savedSearchPaths_;
};

// Order matters, since the first match wins: the built assets hide files of the same name in the
// share folder. Both entries end in a slash.
TEST_F(FileUtilsTest, StartsWithTheBuiltAssetsThenTheShareFolder) {
    auto paths = files().getSearchPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], std::string(QUINTARO_ASSET_DIR) + "/");
    EXPECT_EQ(paths[1], std::string(QUINTARO_SHARE_DIR) + "/");
}

TEST_F(FileUtilsTest, TheFirstFolderHoldingTheNameWins) {
    first_.write("both.txt", "first");
    second_.write("both.txt", "second");
    second_.write("sub/only-second.txt", "deep");
    // One folder is given without a closing slash and one with it. The full paths expected below
    // have a single slash either way.
    files().setSearchPaths({first_.path(), second_.path() + "/"});

    EXPECT_EQ(files().fullPathForFilename("both.txt"), first_.file("both.txt"));
    EXPECT_EQ(files().readFile("both.txt"), "first");
    EXPECT_EQ(files().fullPathForFilename("sub/only-second.txt"),
              second_.file("sub/only-second.txt"));
    EXPECT_EQ(files().readFile("sub/only-second.txt"), "deep");

    // The same name now resolves to the other folder, so a lookup must not go on giving the answer
    // found before the search path changed.
    files().prependSearchPath(second_.path());
    EXPECT_EQ(files().readFile("both.txt"), "second");
}

TEST_F(FileUtilsTest, MissingNamesResolveToNothing) {
    first_.write("folder/inner.txt", "x");
    files().setSearchPaths({first_.path()});
    // Folders count as missing, whether named relative to the search path or in full. An absolute
    // path to an absent file must not fall back to the search path either.
    const std::string names[] = {"absent.png", "", "folder", "folder/", first_.file("absent.png"),
                                 first_.path()};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // The three calls must agree on what missing means: an empty path, false and no value.
        EXPECT_EQ(files().fullPathForFilename(name), "");
        EXPECT_FALSE(files().isFileExist(name));
        EXPECT_EQ(files().readFile(name), std::nullopt);
    }
}

TEST_F(FileUtilsTest, AbsolutePathsPassThroughTheSearchPath) {
    std::string path = second_.write("outside.txt", "abs");
    // The file lies in the second folder, which is left off the search path, so only its absolute
    // path can find it.
    files().setSearchPaths({first_.path()});
    EXPECT_EQ(files().fullPathForFilename(path), path);
    EXPECT_TRUE(files().isFileExist(path));
    EXPECT_EQ(files().readFile(path), "abs");
}

TEST_F(FileUtilsTest, ReadingTellsAnEmptyFileFromAMissingOne) {
    first_.write("empty.txt", "");
    std::string big(200 * 1024, '\0');
    // Multiplying by 31, an odd number, runs through all 256 byte values before it repeats: 0, 31,
    // 62 and so on. Zero bytes and line ends are among them, so a read that stops at or converts
    // either would show.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31 % 256);
    first_.write("big.bin", big);
    files().setSearchPaths({first_.path()});

    auto empty = files().readFile("empty.txt");
    // An empty file gives a value that holds an empty string, while a missing one gives no value
    // at all.
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");
    EXPECT_TRUE(files().isFileExist("empty.txt"));
    EXPECT_EQ(files().readFile("big.bin"), big);
}

// The home and expected paths are relative to the temporary folder as well.
struct WritableCase {
    const char* name;
    const char* xdgDataHome;  // relative to the temporary folder; nullptr: unset
    const char* home;
    const char* expected;
};

TEST_F(FileUtilsTest, TheWritableFolderFollowsTheXdgRules) {
    const WritableCase cases[] = {
        {"xdg set", "data", "home", "data/quintaro/"},
        {"xdg with slash", "data/", "home", "data/quintaro/"},
        {"xdg unset", nullptr, "home", "home/.local/share/quintaro/"},
        {"xdg empty", "", "home", "home/.local/share/quintaro/"},
    };
    // Copies are kept because a later setenv may invalidate the pointer from getenv. The optional
    // tells a variable that was unset from one that was empty.
    std::optional<std::string> savedXdg, savedHome;
    if (const char* v = std::getenv("XDG_DATA_HOME")) savedXdg = v;
    if (const char* v = std::getenv("HOME")) savedHome = v;

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.xdgDataHome) {
            // An empty value is passed on as it is. Joined to the temporary folder it would become
            // a real path, and the case would test something else.
            std::string value = c.xdgDataHome[0] ? first_.file(c.xdgDataHome) : "";
            setenv("XDG_DATA_HOME", value.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        setenv("HOME", first_.file(c.home).c_str(), 1);
        // The variables change from case to case with no reset between, so the path has to be
        // worked out from the environment on each call.
        std::string path = files().getWritablePath();
        EXPECT_EQ(path, first_.file(c.expected));
        // Nothing in the test makes these folders, so asking for the path must also create it.
        EXPECT_TRUE(std::filesystem::is_directory(path));
    }
    // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    // HOME still holds the value from the last case.
    EXPECT_EQ(files().getWritablePath(), first_.file("home/.local/share/quintaro/"));

    // A variable that was unset before is removed again, not left empty. The checks above are
    // EXPECT, which do not end the test, so a failure there still reaches these lines.
    savedXdg ? setenv("XDG_DATA_HOME", savedXdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", savedHome->c_str(), 1) : unsetenv("HOME");
}

TEST_F(FileUtilsTest, AChosenWritableFolderIsCreatedAndEndsInASlash) {
    // Neither "nested" nor the folder in it exists yet, so both levels have to be created.
    std::string chosen = first_.file("nested/data-dir");
    files().setWritablePath(chosen);
    EXPECT_EQ(files().getWritablePath(), chosen + "/");
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
}

}  // namespace

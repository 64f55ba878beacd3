// The settings store: values of every kind survive a new run, reads fall back to the default
// they name, and a damaged file is kept aside while the game starts from defaults.
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::core::LogCode;
using engine::storage::SettingsStore;

namespace {

class SettingsStoreTest : public testing::Test {
  protected:
    tests::TempFolder folder_;
    std::string path_ = folder_.file("settings.json");
};

TEST_F(SettingsStoreTest, ValuesOfEveryKindSurviveANewRun) {
    const std::string text = "Zoë \"quoted\"\nline two \xe4\xb8\xad";
    {
        SettingsStore store(path_);
        store.setBool("music", false);
        store.setBool("effects", true);
        store.setInt("lowest", std::numeric_limits<std::int32_t>::min());
        store.setInt("highest", std::numeric_limits<std::int32_t>::max());
        store.setFloat("muted", 0.0001f);
        store.setDouble("tenth", 0.1);
        store.setString("language", text);
        store.setString("blank", "");
        ASSERT_TRUE(store.flush());
    }
    SettingsStore store(path_);
    EXPECT_FALSE(store.getBool("music", true));
    EXPECT_TRUE(store.getBool("effects", false));
    EXPECT_EQ(store.getInt("lowest", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.getInt("highest", 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.getFloat("muted", 1.f), 0.0001f);
    EXPECT_EQ(store.getDouble("tenth", 1.0), 0.1);
    EXPECT_EQ(store.getString("language", ""), text);
    EXPECT_EQ(store.getString("blank", "default"), "");

    // The file is one JSON object a person can read.
    auto json = nlohmann::json::parse(tests::TempFolder::read(path_));
    EXPECT_EQ(json["language"], text);
    EXPECT_EQ(json["music"], false);
}

TEST_F(SettingsStoreTest, ReadsGiveTheirDefaultForMissingKeysAndOtherKinds) {
    SettingsStore store(path_);
    store.setString("word", "7");
    store.setInt("number", 7);
    store.setBool("flag", true);
    store.setDouble("huge", 1e12);

    EXPECT_TRUE(store.getBool("missing", true));
    EXPECT_EQ(store.getInt("missing", -5), -5);
    EXPECT_EQ(store.getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.getDouble("missing", 3.25), 3.25);
    EXPECT_EQ(store.getString("missing", "fallback"), "fallback");

    EXPECT_EQ(store.getInt("word", -1), -1);
    EXPECT_EQ(store.getInt("flag", -1), -1);
    EXPECT_EQ(store.getInt("huge", -1), -1);
    EXPECT_FALSE(store.getBool("number", false));
    EXPECT_EQ(store.getString("number", "none"), "none");
    // Integers read fine as floating point.
    EXPECT_EQ(store.getDouble("number", 0.0), 7.0);
}

TEST_F(SettingsStoreTest, AnIntegerOutsideInt32InTheFileReadsAsTheDefault) {
    folder_.write("settings.json", R"({"big": 4294967296, "small": -4294967296, "ok": 12})");
    SettingsStore store(path_);
    EXPECT_EQ(store.getInt("big", 1), 1);
    EXPECT_EQ(store.getInt("small", 1), 1);
    EXPECT_EQ(store.getInt("ok", 1), 12);
}

TEST_F(SettingsStoreTest, OnlyFlushedChangesReachTheFile) {
    SettingsStore store(path_);
    store.setInt("level", 3);
    ASSERT_TRUE(store.flush());
    store.setInt("level", 4);
    store.setBool("unsaved", true);
    store.reload();
    EXPECT_EQ(store.getInt("level", 0), 3);
    EXPECT_FALSE(store.getBool("unsaved", false));

    store.remove("level");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(path_).getInt("level", -1), -1);
}

TEST_F(SettingsStoreTest, AFailedFlushKeepsTheChangesForTheNextOne) {
    std::string inMissingFolder = folder_.file("later/settings.json");
    SettingsStore store(inMissingFolder);
    store.setInt("score", 9);
    {
        tests::LogCapture log;
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(log.count(LogCode::FileWriteFailed), 1u);
    }
    std::filesystem::create_directories(folder_.file("later"));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(inMissingFolder).getInt("score", 0), 9);
}

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideAndReadsAsEmpty) {
    struct Case {
        const char* name;
        std::string contents;
    };
    const Case cases[] = {
        {"truncated", R"({"music": true, "level": 1)"},
        {"cut inside a string", R"({"language": "it)"},
        {"empty", ""},
        {"binary garbage", std::string("\0\xff\x13{", 4)},
        {"not an object", "[1, 2, 3]"},
        {"a bare number", "42"},
        {"another format", "music=true\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tests::TempFolder folder;
        std::string path = folder.write("settings.json", c.contents);
        tests::LogCapture log;

        SettingsStore store(path);
        EXPECT_TRUE(store.getBool("music", true));
        EXPECT_EQ(store.getInt("level", -1), -1);
        EXPECT_EQ(store.getString("language", "en"), "en");
        EXPECT_EQ(log.count(LogCode::SettingsDamaged), 1u);
        EXPECT_EQ(log.problems(), 1u);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(tests::TempFolder::read(path + ".damaged-1"), c.contents);

        // A good write takes the file's place; the damaged copy stays as it was.
        store.setInt("level", 2);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(SettingsStore(path).getInt("level", 0), 2);
        EXPECT_EQ(tests::TempFolder::read(path + ".damaged-1"), c.contents);
        EXPECT_EQ(log.count(LogCode::SettingsDamaged), 1u);
    }
}

TEST_F(SettingsStoreTest, ALaterDamageDoesNotReplaceAnEarlierKeptCopy) {
    folder_.write("settings.json", "{ first");
    { SettingsStore store(path_); }
    folder_.write("settings.json", "{ second");
    { SettingsStore store(path_); }
    EXPECT_EQ(tests::TempFolder::read(path_ + ".damaged-1"), "{ first");
    EXPECT_EQ(tests::TempFolder::read(path_ + ".damaged-2"), "{ second");
}

TEST_F(SettingsStoreTest, OpenMovesTheStoreToAnotherFile) {
    SettingsStore store(path_);
    store.setInt("level", 5);
    ASSERT_TRUE(store.flush());

    tests::TempFolder other;
    store.setInt("level", 6);
    store.open(other.file("settings.json"));
    EXPECT_EQ(store.getFilePath(), other.file("settings.json"));
    EXPECT_EQ(store.getInt("level", 0), 0);
    store.open(path_);
    EXPECT_EQ(store.getInt("level", 0), 5);
}

}  // namespace

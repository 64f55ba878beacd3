// The settings store: values of every kind survive a new run, reads fall back to the default
// they name, and a damaged file is kept aside while the game starts from defaults.
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::core::LogCode;
using engine::storage::SettingsStore;

namespace {

class SettingsStoreTest : public testing::Test {
  protected:
    tests::TempFolder folder_;
    // Built from folder_, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    std::string path_ = folder_.file("settings.json");
};

TEST_F(SettingsStoreTest, ValuesOfEveryKindSurviveANewRun) {
    // Quotes and the line break need escaping in JSON, and the bytes at the end are one character
    // in UTF-8.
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
    // The first store is gone by now, so these values can come only from the file.
    SettingsStore store(path_);
    EXPECT_FALSE(store.getBool("music", true));
    EXPECT_TRUE(store.getBool("effects", false));
    EXPECT_EQ(store.getInt("lowest", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.getInt("highest", 0), std::numeric_limits<std::int32_t>::max());
    // Compared exactly, not within a tolerance: the number must be written with enough digits to
    // read back as the same float.
    EXPECT_EQ(store.getFloat("muted", 1.f), 0.0001f);
    EXPECT_EQ(store.getDouble("tenth", 1.0), 0.1);
    EXPECT_EQ(store.getString("language", ""), text);
    // A stored empty string is a value like others and does not bring in the default.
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
    // Whole but far above the largest 32-bit integer, so getInt() must give its default and not a
    // cut-down number.
    store.setDouble("huge", 1e12);

    EXPECT_TRUE(store.getBool("missing", true));
    EXPECT_EQ(store.getInt("missing", -5), -5);
    EXPECT_EQ(store.getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.getDouble("missing", 3.25), 3.25);
    EXPECT_EQ(store.getString("missing", "fallback"), "fallback");

    // Nothing is converted between kinds: the string "7" is not read as 7, nor true as 1. Integer
    // to floating point is the exception, checked last.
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
    // 4294967296 is 2 to the power 32. Cut to its low 32 bits it would read as 0, so the default
    // of 1 tells a proper range check from a truncated value.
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
    // reload() throws away what was set since the last flush: the level goes back from 4 to 3 and
    // the new key disappears.
    store.reload();
    EXPECT_EQ(store.getInt("level", 0), 3);
    EXPECT_FALSE(store.getBool("unsaved", false));

    // Removing a key is a change like setting one and needs a flush to reach the file. A new store
    // then confirms it.
    store.remove("level");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(path_).getInt("level", -1), -1);
}

TEST_F(SettingsStoreTest, AFailedFlushKeepsTheChangesForTheNextOne) {
    std::string inMissingFolder = folder_.file("later/settings.json");
    // The folder is missing at first. flush() does not create it but fails and logs the write.
    SettingsStore store(inMissingFolder);
    store.setInt("score", 9);
    {
        tests::LogCapture log;
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(log.count(LogCode::FileWriteFailed), 1u);
    }
    std::filesystem::create_directories(folder_.file("later"));
    // No value is set again between the two calls, so the store must still know after the failure
    // that it has something to write.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(inMissingFolder).getInt("score", 0), 9);
}

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideAndReadsAsEmpty) {
    struct Case {
        const char* name;
        std::string contents;
    };
    // Some are broken JSON, others are sound JSON of the wrong shape: the file must be one object
    // with plain values. The deeply nested case must be turned down like the rest and not exhaust
    // the stack.
    const Case cases[] = {
        {"truncated", R"({"music": true, "level": 1)"},
        {"cut inside a string", R"({"language": "it)"},
        {"empty", ""},
        {"binary garbage", std::string("\0\xff\x13{", 4)},
        {"not an object", "[1, 2, 3]"},
        {"a bare number", "42"},
        {"another format", "music=true\n"},
        {"a value that is an object", R"({"music": {"on": true}})"},
        {"a value that is a list", R"({"level": [1]})"},
        {"a value that is null", R"({"language": null})"},
        {"nested 100,000 deep",
         R"({"music": )" + std::string(100000, '[') + std::string(100000, ']') + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tests::TempFolder folder;
        std::string path = folder.write("settings.json", c.contents);
        tests::LogCapture log;

        // Opening does the whole job: it logs the damage, moves the file aside and leaves the
        // store empty.
        SettingsStore store(path);
        EXPECT_TRUE(store.getBool("music", true));
        // The truncated case has a readable level of 1 before the break, yet the default is
        // expected: nothing is salvaged from a damaged file.
        EXPECT_EQ(store.getInt("level", -1), -1);
        EXPECT_EQ(store.getString("language", "en"), "en");
        EXPECT_EQ(log.count(LogCode::SettingsDamaged), 1u);
        EXPECT_EQ(log.problems(), 1u);
        EXPECT_FALSE(std::filesystem::exists(path));
        // The copy must match byte for byte, so that what the player had can still be recovered by
        // hand.
        EXPECT_EQ(tests::TempFolder::read(path + ".damaged-1"), c.contents);

        // A good write takes the file's place; the damaged copy stays as it was.
        store.setInt("level", 2);
        ASSERT_TRUE(store.flush());
        // Opens the new file with another store. The last check of the loop then shows that this
        // logged no further damage.
        EXPECT_EQ(SettingsStore(path).getInt("level", 0), 2);
        EXPECT_EQ(tests::TempFolder::read(path + ".damaged-1"), c.contents);
        EXPECT_EQ(log.count(LogCode::SettingsDamaged), 1u);
    }
}

// wrongKeys lists the keys as the log message must name them: in alphabetical order, parted by
// commas, whatever their order in the file.
struct KindsCase {
    const char* name;
    std::string contents;
    const char* wrongKeys;  // empty when the file fits
};

TEST_F(SettingsStoreTest, AValueOfAnotherKindThanItsKeyHoldsMarksTheFileDamaged) {
    // Number also takes a whole number, as VOLUME 1 shows, but Int does not take 2.5 and Bool does
    // not take 1.
    const SettingsStore::Kinds kinds{{"MUSIC_DISABLED", SettingsStore::Kind::Bool},
                                     {"LEVEL", SettingsStore::Kind::Int},
                                     {"VOLUME", SettingsStore::Kind::Number},
                                     {"LANGUAGE", SettingsStore::Kind::String}};
    const KindsCase cases[] = {
        {"a switch written as a word", R"({"MUSIC_DISABLED": "yes", "LEVEL": 3})",
         "MUSIC_DISABLED"},
        {"several", R"({"MUSIC_DISABLED": 1, "LEVEL": 2.5, "LANGUAGE": false, "VOLUME": "x"})",
         "LANGUAGE, LEVEL, MUSIC_DISABLED, VOLUME"},
        {"every kind right",
         R"({"MUSIC_DISABLED": true, "LEVEL": 3, "VOLUME": 1, "LANGUAGE": "it"})", ""},
        {"keys it does not know keep any plain kind", R"({"OTHER": "yes", "MORE": 2})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Kinds may be set before or after a file is loaded, and the outcome must be the same. In
        // the second order expectKinds() itself has to check the values already held and put the
        // file aside.
        for (bool kindsFirst : {true, false}) {
            SCOPED_TRACE(kindsFirst ? "kinds known before the load" : "kinds learnt after it");
            tests::TempFolder folder;
            const std::string path = folder.write("settings.json", c.contents);
            tests::LogCapture log;
            // "none.json" does not exist, so the store starts empty and logs no damage until the
            // real file is opened.
            SettingsStore store(kindsFirst ? folder.file("none.json") : path);
            store.expectKinds(kinds);
            if (kindsFirst) store.open(path);

            const bool damaged = *c.wrongKeys != '\0';
            EXPECT_EQ(log.count(LogCode::SettingsDamaged), damaged ? 1u : 0u);
            EXPECT_EQ(std::filesystem::exists(path + ".damaged-1"), damaged);
            if (!damaged) continue;
            EXPECT_NE(log.messages(LogCode::SettingsDamaged).find(c.wrongKeys), std::string::npos)
                << log.messages(LogCode::SettingsDamaged);
            EXPECT_EQ(tests::TempFolder::read(path + ".damaged-1"), c.contents);
            // In the first case LEVEL is a proper 3 and only another key is wrong. One wrong kind
            // still drops the whole file, so the default comes back.
            EXPECT_EQ(store.getInt("LEVEL", -1), -1) << "the store runs on defaults";
            store.setBool("MUSIC_DISABLED", true);
            ASSERT_TRUE(store.flush());
            EXPECT_TRUE(SettingsStore(path).getBool("MUSIC_DISABLED", false));
        }
    }
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    // Root reads files whatever their permissions, so the failure could not be brought about.
    if (::geteuid() == 0) GTEST_SKIP() << "every file is readable for root";
    const std::string good = R"({"MUSIC_DISABLED": true, "LEVEL": 7})";
    folder_.write("settings.json", good);
    std::filesystem::permissions(path_, std::filesystem::perms::none);
    tests::LogCapture log;
    SettingsStore store(path_);
    EXPECT_GE(log.count(LogCode::FileReadFailed), 1u);
    // Unreadable is not the same as damaged: the contents may be perfectly good, so the file is
    // neither moved aside nor replaced.
    EXPECT_EQ(log.count(LogCode::SettingsDamaged), 0u);
    EXPECT_EQ(store.getInt("LEVEL", -1), -1) << "defaults";
    store.setInt("LEVEL", 1);
    // The folder is still writable, so renaming a new file over this one would succeed. The
    // refusal has to come from the store, which must remember that the load failed.
    EXPECT_FALSE(store.flush());
    // Gives back just enough permission for the test to read the file.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_read);
    EXPECT_EQ(tests::TempFolder::read(path_), good);
    EXPECT_FALSE(std::filesystem::exists(path_ + ".damaged-1"));
}

TEST_F(SettingsStoreTest, ALinkedFileIsWrittenThroughToItsTarget) {
    for (bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "relative link" : "absolute link");
        tests::TempFolder folder;
        const std::string target = folder.write("real/settings.json", R"({"LEVEL": 1})");
        const std::string link = folder.file("data/settings.json");
        std::filesystem::create_directories(folder.file("data"));
        // A relative link is resolved from the folder that holds it, here "data", and not from the
        // working directory.
        std::filesystem::create_symlink(relative ? "../real/settings.json" : target, link);

        SettingsStore store(link);
        EXPECT_EQ(store.getInt("LEVEL", 0), 1);
        store.setInt("LEVEL", 2);
        // Renaming a new file onto the link's own path would replace the link and leave the target
        // at 1. The write has to find the target first.
        ASSERT_TRUE(store.flush());
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
        EXPECT_EQ(SettingsStore(target).getInt("LEVEL", 0), 2);
        // The temporary file could have been made beside the link or beside the target, so both
        // places are checked.
        EXPECT_FALSE(std::filesystem::exists(link + ".tmp"));
        EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
    }
}

TEST_F(SettingsStoreTest, ALaterDamageDoesNotReplaceAnEarlierKeptCopy) {
    // Each store below is made only for what its constructor does, which is to put the damaged
    // file aside.
    folder_.write("settings.json", "{ first");
    { SettingsStore store(path_); }
    folder_.write("settings.json", "{ second");
    { SettingsStore store(path_); }
    EXPECT_EQ(tests::TempFolder::read(path_ + ".damaged-1"), "{ first");
    // The name ending in 1 is taken by then, so the second copy gets the next number.
    EXPECT_EQ(tests::TempFolder::read(path_ + ".damaged-2"), "{ second");
}

TEST_F(SettingsStoreTest, OpenMovesTheStoreToAnotherFile) {
    SettingsStore store(path_);
    store.setInt("level", 5);
    ASSERT_TRUE(store.flush());

    tests::TempFolder other;
    // Not flushed, so opening another file drops it: on return the level is 5, as last saved, and
    // not 6.
    store.setInt("level", 6);
    store.open(other.file("settings.json"));
    EXPECT_EQ(store.getFilePath(), other.file("settings.json"));
    // The other file does not exist yet. A 0 shows that no value from the first file was carried
    // over.
    EXPECT_EQ(store.getInt("level", 0), 0);
    store.open(path_);
    EXPECT_EQ(store.getInt("level", 0), 5);
}

}  // namespace

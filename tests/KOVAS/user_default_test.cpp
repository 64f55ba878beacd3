/*
 * Checks that the encrypted getters and setters of the user default give the caller's defaults for
 * absent keys, write through to the settings file and never convert between kinds of value. The
 * fixture points the shared settings store at a file in a temporary folder, and the tests then
 * work through the shared user default. One test opens a second store on the same file to see what
 * is really on disk.
 */
#include <gtest/gtest.h>

#include "KOVAS/platform/KOVAS_UserDefault.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::storage::SettingsStore;
using kovas::KOVAS_UserDefault;

class UserDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store is opened before the shared user default is cleared, so whatever a test then
        // fetches works on this test's file.
        SettingsStore::getInstance().open(folder_.file("settings.json"));
        KOVAS_UserDefault::setSharedUserDefault(nullptr);
    }
    void TearDown() override { SettingsStore::getInstance().open(folder_.file("unused.json")); }

    tests::TempFolder folder_;
};

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaults) {
    auto* store = KOVAS_UserDefault::sharedUserDefault();
    EXPECT_EQ(store->getEncryptedStringForKey("UDEF_CAMPAIGN_ID"), "");
    EXPECT_EQ(store->getEncryptedStringForKey("UDEF_CAMPAIGN_ID", "-1"), "-1");
    EXPECT_FALSE(store->getEncryptedBoolForKey("B"));
    EXPECT_TRUE(store->getEncryptedBoolForKey("B", true));
    EXPECT_EQ(store->getEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID"), 0);
    EXPECT_EQ(store->getEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID", -1), -1);
}

TEST_F(UserDefaultTest, ValuesReachTheSettingsFileAtOnceUnderTheirOwnKeys) {
    auto* store = KOVAS_UserDefault::sharedUserDefault();
    store->setEncryptedStringForKey("UDEF_USER_ID_AMPLITUDE", "user-7");
    store->setEncryptedBoolForKey("FLAG", true);
    store->setEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID", 12);

    // A separate store object reads the file itself, so these checks cannot pass on values held
    // only in the shared store's memory.
    SettingsStore reread(folder_.file("settings.json"));
    EXPECT_EQ(reread.getString("UDEF_USER_ID_AMPLITUDE", ""), "user-7");
    EXPECT_TRUE(reread.getBool("FLAG", false));
    EXPECT_EQ(reread.getInt("UDEF_RESET_AMPLITUDE_ID", -1), 12);

    store->removeEncryptedKey("UDEF_USER_ID_AMPLITUDE");
    EXPECT_EQ(store->getEncryptedStringForKey("UDEF_USER_ID_AMPLITUDE", "gone"), "gone");
    // This store read the file before the key was removed, so it has to load again to see the
    // removal.
    reread.reload();
    EXPECT_EQ(reread.getString("UDEF_USER_ID_AMPLITUDE", "gone"), "gone");
}

TEST_F(UserDefaultTest, AValueOfAnotherKindReadsAsTheDefault) {
    auto* store = KOVAS_UserDefault::sharedUserDefault();
    // The text "12" would parse as a number, yet the integer getter must give -1, the default
    // passed in.
    store->setEncryptedStringForKey("K", "12");
    EXPECT_EQ(store->getEncryptedIntegerForKey("K", -1), -1);
    EXPECT_FALSE(store->getEncryptedBoolForKey("K", false));
}

}  // namespace

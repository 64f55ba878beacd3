// The device facts: the player's language from the locale variables or --lang, and the
// Android API level the splash page asks for.
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using engine::platform::Device;
using engine::platform::LanguageType;

namespace {

// Puts the locale variables and the overrides back after each test.
class DeviceTest : public testing::Test {
  protected:
    // Each test starts with none of the four variables set, so the locale of the machine running
    // it cannot change a result. A variable that was unset leaves its optional empty, which
    // TearDown tells apart from one that was set to an empty string.
    void SetUp() override {
        for (auto& saved : saved_) {
            const char* value = std::getenv(saved.name);
            // The text is copied before unsetenv, because the pointer from getenv may no longer be
            // valid once the variable is changed.
            if (value) saved.value = value;
            unsetenv(saved.name);
        }
    }
    void TearDown() override {
        for (const auto& saved : saved_) {
            // An empty optional means the variable did not exist before, so it is removed again
            // rather than set to "".
            saved.value ? setenv(saved.name, saved.value->c_str(), 1) : unsetenv(saved.name);
        }
        // The override and the API level belong to Device, not to the fixture, so without these
        // two resets they would carry over into later tests in the same process.
        Device::clearLanguageOverride();
        Device::setAndroidApiLevel(Device::kDesktopAndroidApiLevel);
    }

  private:
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    Saved saved_[4] = {{"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}, {"LANGUAGE", {}}};
};

// Pins each enumerator to its number, so inserting or reordering a language fails here. The round
// trip over 0 to 12 below relies on the same unbroken range.
TEST(LanguageType, KeepsTheNumbersTheGameStores) {
    EXPECT_EQ(static_cast<int>(LanguageType::English), 0);
    EXPECT_EQ(static_cast<int>(LanguageType::Chinese), 1);
    EXPECT_EQ(static_cast<int>(LanguageType::French), 2);
    EXPECT_EQ(static_cast<int>(LanguageType::Italian), 3);
    EXPECT_EQ(static_cast<int>(LanguageType::German), 4);
    EXPECT_EQ(static_cast<int>(LanguageType::Spanish), 5);
    EXPECT_EQ(static_cast<int>(LanguageType::Dutch), 6);
    EXPECT_EQ(static_cast<int>(LanguageType::Russian), 7);
    EXPECT_EQ(static_cast<int>(LanguageType::Korean), 8);
    EXPECT_EQ(static_cast<int>(LanguageType::Japanese), 9);
    EXPECT_EQ(static_cast<int>(LanguageType::Hungarian), 10);
    EXPECT_EQ(static_cast<int>(LanguageType::Portuguese), 11);
    EXPECT_EQ(static_cast<int>(LanguageType::Arabic), 12);
}

TEST(Device, ParsesLocaleNames) {
    struct Case {
        const char* locale;
        std::optional<LanguageType> language;
    };
    // Only the part before the first '_', '-', '.' or '@' names the language, in either case:
    // "DE_at" gives "DE" and so German. It has to match whole, so "eng" is not taken for English,
    // and "_US" has nothing before the separator.
    const Case cases[] = {
        {"en_US.UTF-8", LanguageType::English},
        {"en_GB", LanguageType::English},
        {"zh_CN.UTF-8", LanguageType::Chinese},
        {"zh_TW.Big5", LanguageType::Chinese},
        {"zh-Hans", LanguageType::Chinese},
        {"fr_CA.utf8", LanguageType::French},
        {"it_IT@euro", LanguageType::Italian},
        {"it", LanguageType::Italian},
        {"de_DE.ISO-8859-15@euro", LanguageType::German},
        {"es_MX", LanguageType::Spanish},
        {"nl_BE.UTF-8", LanguageType::Dutch},
        {"ru_RU.KOI8-R", LanguageType::Russian},
        {"ko_KR.EUC-KR", LanguageType::Korean},
        {"ja_JP.eucJP", LanguageType::Japanese},
        {"hu_HU", LanguageType::Hungarian},
        {"pt_BR.UTF-8", LanguageType::Portuguese},
        {"ar_EG.UTF-8", LanguageType::Arabic},
        {"DE_at", LanguageType::German},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"sv_SE.UTF-8", std::nullopt},
        {"eng", std::nullopt},
        {"e", std::nullopt},
        {"_US", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Device::parseLocale(c.locale), c.language);
    }
}

TEST_F(DeviceTest, TheLanguageComesFromTheLocaleVariablesInPosixOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        LanguageType expected;
    };
    // Null stands for an unset variable. An empty one is passed over like an unset one, so {"",
    // "", "fr_FR.UTF-8"} falls through to LANG and gives French.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, LanguageType::English},
        {nullptr, nullptr, "ja_JP.UTF-8", LanguageType::Japanese},
        {nullptr, "ko_KR.UTF-8", "ja_JP.UTF-8", LanguageType::Korean},
        {"ru_RU.UTF-8", "ko_KR.UTF-8", "ja_JP.UTF-8", LanguageType::Russian},
        {"", "", "fr_FR.UTF-8", LanguageType::French},
        // The first variable that is set decides, even when it names no language of the game.
        {"sv_SE.UTF-8", nullptr, "fr_FR.UTF-8", LanguageType::English},
        {"C", nullptr, "it_IT.UTF-8", LanguageType::English},
    };
    for (const auto& c : cases) {
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        // A null entry removes the variable instead of skipping it, so no row inherits a value
        // from the row before.
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        // Unset variables print as "-", which keeps them distinct from empty ones and avoids
        // building a string from null.
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " +
                     (c.lcMessages ? c.lcMessages : "-") + " " + (c.lang ? c.lang : "-"));
        EXPECT_EQ(Device::getCurrentLanguage(), c.expected);
    }
}

TEST(Device, ThePreferenceListsFirstKnownLanguageWins) {
    using List = std::vector<std::string>;
    // Unlike the locale variables, a list is searched past entries that name no known language:
    // "sv_SE" and "C" are skipped and "de_DE" gives German.
    const struct {
        List locales;
        std::optional<LanguageType> language;
    } cases[] = {
        {{}, std::nullopt},
        {{"fr_CA"}, LanguageType::French},
        {{"sv_SE", "C", "de_DE"}, LanguageType::German},
        {{"nl", "de"}, LanguageType::Dutch},
        {{"xx", "yy_ZZ"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Device::firstKnown(c.locales), c.language) << testing::PrintToString(c.locales);
}

// On the desktop the locale variables come before SDL's list (LANGUAGE on Linux), which only
// speaks when none of them is set.
TEST_F(DeviceTest, TheSystemsListSpeaksWhenNoLocaleVariableIsSet) {
    // The entries are separated by colons; Swedish is not among the game's languages, so the
    // second one decides.
    setenv("LANGUAGE", "sv_SE:it_IT", 1);
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::Italian);
    // LANGUAGE is still set here, so Japanese shows that LANG goes ahead of it.
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::Japanese);
}

TEST_F(DeviceTest, TheCommandLineOverridesTheLocale) {
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(Device::getCurrentLanguageCode(), "de");

    EXPECT_TRUE(Device::setLanguageOverride("zh"));
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::Chinese);
    EXPECT_EQ(Device::getCurrentLanguageCode(), "zh");

    // A refused code returns false and leaves the earlier override, Chinese, in force.
    EXPECT_FALSE(Device::setLanguageOverride("xx"));
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::Chinese);

    // LANG has held German all along, so clearing the override brings it back.
    Device::clearLanguageOverride();
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::German);
}

TEST(Device, EveryLanguageHasACodeThatParsesBack) {
    // 12 is Arabic, the last enumerator; a language added after it is covered only if this bound
    // is raised too.
    for (int n = 0; n <= 12; ++n) {
        auto language = static_cast<LanguageType>(n);
        std::string code = Device::languageCode(language);
        EXPECT_EQ(code.size(), 2u);
        EXPECT_EQ(Device::parseLocale(code), language) << code;
    }
}

TEST_F(DeviceTest, TheApiLevelIsTheDesktopsUntilSet) {
    EXPECT_EQ(Device::getAndroidApiLevel(), Device::kDesktopAndroidApiLevel);
    // Two different levels show that a later call replaces the earlier value.
    for (int level : {22, 23}) {
        Device::setAndroidApiLevel(level);
        EXPECT_EQ(Device::getAndroidApiLevel(), level);
    }
}

}  // namespace

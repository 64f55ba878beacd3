/*
 * Checks how the game settles on a language and finds its texts: which code a device language or a
 * preferred locale list gives, how one line and one whole file are parsed, and how lookups join
 * the two. The fixture tests write language files into a temporary folder, which is then the only
 * search path, and ask for texts or asset names. A table that holds entries is kept between
 * lookups, so a test that changes the language or the file must clear it before the new text
 * shows.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "engine/platform/Device.h"
#include "engine/storage/FileUtils.h"
#include "tests/KOVAS/RecordingBridge.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::platform::Device;
using engine::platform::LanguageType;
using kovas::KOVAS_LocalizedString;

// Assets come only from a temporary folder, so each test decides which language files exist.
class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& files = engine::storage::FileUtils::getInstance();
        // The search paths belong to the shared FileUtils, so they are saved here and put back in
        // TearDown. Otherwise later tests of the same run would look for their assets in this
        // test's folder.
        savedPaths_ = files.getSearchPaths();
        files.setSearchPaths({assets_.path()});
        bridge_ = tests::RecordingBridge::install();
        // The table outlives a test. Entries left by an earlier one would answer the first lookup
        // without this folder being read.
        kovas::clearLocalizedString();
    }
    void TearDown() override {
        engine::storage::FileUtils::getInstance().setSearchPaths(savedPaths_);
        // The language override, the shared bridge and the table are global state too, and would
        // leak into the next test if left standing.
        Device::clearLanguageOverride();
        kovas::KOVAS_Bridge::setSharedBridge(nullptr);
        kovas::clearLocalizedString();
    }

    tests::TempFolder assets_;
    tests::RecordingBridge* bridge_ = nullptr;
    std::vector<std::string> savedPaths_;
};

TEST(LanguageCodeTest, EveryDeviceLanguageHasItsCode) {
    // Thirteen languages share ten codes: Dutch, Hungarian and Arabic get "en" like English
    // itself.
    const std::pair<LanguageType, const char*> table[] = {
        {LanguageType::Chinese, "zh"},    {LanguageType::French, "fr"},
        {LanguageType::Italian, "it"},    {LanguageType::German, "de"},
        {LanguageType::Spanish, "es"},    {LanguageType::Russian, "ru"},
        {LanguageType::Korean, "ko"},     {LanguageType::Japanese, "ja"},
        {LanguageType::Portuguese, "pt"}, {LanguageType::English, "en"},
        {LanguageType::Dutch, "en"},      {LanguageType::Hungarian, "en"},
        {LanguageType::Arabic, "en"},
    };
    for (auto [language, code] : table) {
        SCOPED_TRACE(code);
        EXPECT_EQ(kovas::languageCodeFor(language), code);
    }
}

// The system's list of preferred languages, as SDL_GetPreferredLocales gives it (on Linux from
// LANGUAGE once no locale variable is set; on a phone from its settings), most preferred first:
// the first language the game has decides, and its code is one of the game's ten.
TEST(LanguageCodeTest, ThePreferredLocaleListGivesTheCode) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    // An empty optional marks a variable that was not set, which differs from one set to an empty
    // text, so the end of the test can restore either state.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // The value is copied before unsetenv, because the pointer from getenv may not stay valid
        // once the environment changes.
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(name);
    }
    // The region after the underscore plays no part: "zh_TW" gives zh and "de_AT" gives de. An
    // unset list and an empty one both end in English.
    const struct {
        const char* list;  // LANGUAGE; nullptr: unset
        const char* code;
    } cases[] = {
        {nullptr, "en"},
        {"it_IT", "it"},
        {"sv_SE:fi:de_AT", "de"},  // the first the game has, past ones it has not
        {"pt_BR:en_US", "pt"},
        {"zh_TW:ja", "zh"},
        {"nl_NL:fr", "en"},  // Dutch is a language of the device, read in English
        {"hu:ko", "en"},
        {"ar_EG", "en"},
        {"ko_KR", "ko"},
        {"ru:es", "ru"},
        {"xx:yy_ZZ", "en"},  // none the game has
        {"", "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list ? c.list : "(unset)");
        // The last argument makes setenv replace the list left by the row before; without it the
        // first list set would stay for all later rows.
        c.list ? setenv("LANGUAGE", c.list, 1) : unsetenv("LANGUAGE");
        EXPECT_EQ(kovas::currentLanguage(), c.code);
    }
    // The checks above are EXPECT, which carry on after a failure, so the environment is restored
    // even when a row is wrong.
    for (std::size_t i = 0; i < saved.size(); ++i)
        saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

TEST(LocalizedLineTest, LinesAreReadByTheTranslatorsRules) {
    struct Case {
        const char* line;
        bool entry;
        const char* key;
        const char* text;
    };
    // The first "=" splits a line, so "a = b" survives as a text. The character just before it is
    // dropped, normally a space. Quotes and semicolons go from the end of the text until something
    // else stands there: say "hi""; loses both quotes, while a carriage return or a space before
    // the semicolon protects the quote in front of it. A written \n becomes a line feed. Comment
    // marks rule out the whole line, even two slashes inside a text.
    const Case cases[] = {
        {R"("exit" = "Leave the game?";)", true, "exit", "Leave the game?"},
        // The key's closing quote is the dropped character.
        {R"("exit"= "Leave?";)", true, "exit", "Leave?"},
        {"\t \"pad\"  =  \t\"spaced\" ;  ", true, "pad", "spaced\" "},
        {R"("pad2" = "spaced";  )", true, "pad2", "spaced"},
        {R"(""quoted"" = ""twice"";;)", true, "quoted", "twice"},
        {R"("two" = "line one\nline two";)", true, "two", "line one\nline two"},
        {R"("eq" = "a = b";)", true, "eq", "a = b"},
        {R"("semi" = "x;y";)", true, "semi", "x;y"},
        {R"("inner" = "say "hi"";)", true, "inner", "say \"hi"},
        {"plain = text", true, "plain", "text"},
        // No space before "=": the last letter of an unquoted key is dropped.
        {"plain= text", true, "plai", "text"},
        {R"("cr" = "kept";)"
         "\r",
         true, "cr", "kept\";\r"},
        {R"("site" = "see http://velmora.example";)", false, "", ""},
        {R"(/* "a" = "b"; */)", false, "", ""},
        {R"("a" = "b"; // note)", false, "", ""},
        {R"(end of comment */)", false, "", ""},
        {R"("noequals" "x";)", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto entry = kovas::detail::parseLocalizedLine(c.line);
        ASSERT_EQ(entry.has_value(), c.entry);
        if (!entry) continue;
        EXPECT_EQ(entry->first, c.key);
        EXPECT_EQ(entry->second, c.text);
    }
}

TEST(LocalizedLineTest, FirstOccurrenceWinsAndLinesEndAtLineFeeds) {
    auto entries = kovas::detail::parseLocalizedFile(
        "\"a\" = \"first\";\n\"b\" = \"bee\";\n\"a\" = \"second\";\n\"c\" = \"last\";");
    // The size is checked first because operator[] would add an empty entry for a missing key.
    // Four lines give three entries, and the last counts although no line feed ends it.
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries["a"], "first");
    EXPECT_EQ(entries["b"], "bee");
    EXPECT_EQ(entries["c"], "last");
}

TEST_F(LocalizationTest, SuffixFallsBackToEnglishWhenTheLanguageHasNoAsset) {
    Device::setLanguageOverride("fr");
    assets_.write("main_title_en.png", "png");
    // The folder is looked at on each call: the same request gives the French name as soon as that
    // file exists, with no clearing in between.
    EXPECT_EQ(kovas::addLocalizedSuffix("main_title", "png"), "main_title_en.png");
    assets_.write("main_title_fr.png", "");  // an empty asset still counts
    EXPECT_EQ(kovas::addLocalizedSuffix("main_title", "png"), "main_title_fr.png");
    // An empty extension adds no dot, which gives the name of the language file itself.
    EXPECT_EQ(kovas::addLocalizedSuffix("Localized", ""), "Localized_en");
    // English is the answer even when that asset is missing too.
    EXPECT_EQ(kovas::addLocalizedSuffix("nothing", "jpg"), "nothing_en.jpg");
}

TEST_F(LocalizationTest, DutchAndMissingItalianReadTheEnglishFile) {
    assets_.write("Localized_en", "\"exit\" = \"Leave?\";\n");
    for (const char* code : {"nl", "it"}) {
        SCOPED_TRACE(code);
        // Without this the table read for Dutch would also answer for Italian, and the missing
        // Italian file would never be tried.
        kovas::clearLocalizedString();
        Device::setLanguageOverride(code);
        EXPECT_EQ(KOVAS_LocalizedString("exit", "question"), "Leave?");
    }
    assets_.write("Localized_it", "\"exit\" = \"Esci?\";\n");
    kovas::clearLocalizedString();
    // The override is still "it" from the last pass of the loop, so the new Italian file now goes
    // before the English one.
    EXPECT_EQ(KOVAS_LocalizedString("exit", ""), "Esci?");
    // Falling back to English is no error, so nothing is reported.
    EXPECT_TRUE(bridge_->calls.empty());
}

TEST_F(LocalizationTest, TableIsReadOnceUntilCleared) {
    Device::setLanguageOverride("en");
    assets_.write("Localized_en", "\"exit\" = \"one\";\n");
    EXPECT_EQ(KOVAS_LocalizedString("exit", ""), "one");
    assets_.write("Localized_en", "\"exit\" = \"two\";\n");
    EXPECT_EQ(KOVAS_LocalizedString("exit", ""), "one");
    // A key the table lacks comes back as its own text.
    EXPECT_EQ(KOVAS_LocalizedString("missing_key", ""), "missing_key");
    kovas::clearLocalizedString();
    EXPECT_EQ(KOVAS_LocalizedString("exit", ""), "two");
}

TEST_F(LocalizationTest, MissingOrEmptyFileReportsEveryAttemptAndGivesTheKey) {
    Device::setLanguageOverride("de");
    EXPECT_EQ(KOVAS_LocalizedString("exit", ""), "exit");
    assets_.write("Localized_en", "");
    EXPECT_EQ(KOVAS_LocalizedString("exit", ""), "exit");
    ASSERT_EQ(bridge_->calls.size(), 2u);
    // The file named is the English fallback, while the language stays "de". No file was found, so
    // the full path is empty and two spaces meet; the empty file in the second call does have a
    // path.
    EXPECT_EQ(bridge_->calls[0],
              "trackEvent Error|KOVAS_LocalizedString|Buffer NULL fileName: Localized_en "
              "fullPath:  currentLanguage: de|0");
    EXPECT_EQ(bridge_->calls[1],
              "trackEvent Error|KOVAS_LocalizedString|Buffer NULL fileName: "
              "Localized_en fullPath: " +
                  assets_.file("Localized_en") + " currentLanguage: de|0");
    // A file of comments only parses to nothing: every lookup reads it again.
    assets_.write("Localized_en", "/* nothing yet */\n");
    EXPECT_EQ(KOVAS_LocalizedString("exit", ""), "exit");
    assets_.write("Localized_en", "\"exit\" = \"Bye\";\n");
    EXPECT_EQ(KOVAS_LocalizedString("exit", ""), "Bye");
    // Still two: a file with content but no entries is not reported. Its empty table is not kept
    // either, so "Bye" was found without clearing.
    EXPECT_EQ(bridge_->calls.size(), 2u);
}

}  // namespace

// Every language file the build makes is read as the game reads it: it must hold every key the
// game looks up, in its own language code, without repeated keys, CR line ends, broken UTF-8
// or lines the game would read differently from what the translator wrote.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/assets/AssetTable.h"
#include "tests/assets/LanguageFile.h"

namespace tests::assets {
namespace {

bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || s.size() - i <= static_cast<std::size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += extra + 1;
    }
    return true;
}

std::vector<std::string> gameKeys() {
    auto list = readFile(sourcePath("assets/texts/keys.txt"));
    EXPECT_TRUE(list) << "cannot read assets/texts/keys.txt";
    return list ? parseKeyList(*list) : std::vector<std::string>{};
}

TEST(LanguageFiles, ParserReadsEntriesAsTheGameDoes) {
    const LanguageFile f = parseLanguageFile(
        "/* header */\n"
        "\"a\" = \"first\";\n"
        "\"b\"= \"glued\";\n"
        "\"url\" = \"see https://example\";\n"
        "\"c\" = \"two\\nlines\";\n"
        "\"a\" = \"second\";\n"
        "\"d\" = \"cr\";\r\n"
        "no equals here\n");
    EXPECT_EQ(f.texts.at("a"), "first");
    EXPECT_EQ(f.texts.at("b"), "glued");  // the dropped character is the closing quote
    EXPECT_EQ(f.texts.count("url"), 0u);
    EXPECT_EQ(f.texts.at("c"), "two\nlines");
    EXPECT_EQ(f.texts.at("d"), "cr\";\r");  // a CR stays, and spoils the trimming
    EXPECT_EQ(f.repeatedKeys, std::vector<std::string>{"a"});
    EXPECT_EQ(f.oddLines.size(), 3u);  // the glued, CR and equals-less lines
}

TEST(LanguageFiles, KeyListHoldsTheKeysOnce) {
    EXPECT_EQ(parseKeyList("# comment\nexit\n\ncodicelingua"),
              (std::vector<std::string>{"exit", "codicelingua"}));
    const std::vector<std::string> keys = gameKeys();
    const std::set<std::string> unique(keys.begin(), keys.end());
    EXPECT_EQ(unique.size(), keys.size());
    for (const char* key : {"exit", "codicelingua", "kidscontrol_title", "popup_voto_msg2"})
        EXPECT_TRUE(unique.count(key)) << key;
}

TEST(LanguageFiles, EveryBuiltLanguageHasEveryKeyInItsOwnCode) {
    const std::vector<std::string> keys = gameKeys();
    ASSERT_FALSE(keys.empty());
    std::set<std::string> englishKeys;
    checkEveryBuiltRow(builtOrNeededRows({"text"}), [&](const AssetRow& row) {
        const std::string content = readFile(assetPath(row.name)).value_or("");
        EXPECT_TRUE(validUtf8(content));
        EXPECT_EQ(content.find('\r'), std::string::npos) << "CR line ends";
        const LanguageFile file = parseLanguageFile(content);
        EXPECT_TRUE(file.repeatedKeys.empty()) << joinNames(file.repeatedKeys);
        EXPECT_TRUE(file.oddLines.empty()) << joinNames(file.oddLines);
        for (const std::string& key : keys) {
            auto it = file.texts.find(key);
            if (it == file.texts.end() || it->second.empty())
                ADD_FAILURE() << "no text for " << key;
        }
        const std::string code = row.name.substr(row.name.rfind('_') + 1);
        if (file.texts.count("codicelingua")) {
            EXPECT_EQ(file.texts.at("codicelingua"), code);
        }
        std::set<std::string> fileKeys;
        for (const auto& [key, text] : file.texts)
            fileKeys.insert(key);
        if (code == "en") {
            englishKeys = fileKeys;
        } else if (!englishKeys.empty()) {
            EXPECT_EQ(fileKeys, englishKeys) << "keys differ from Localized_en";
        }
    });
}

}  // namespace
}  // namespace tests::assets

// Every shared font opens with SDL_ttf under the exact name the game uses, and has a glyph for
// every character the game will set in it: the Latin-script languages' texts (and their
// ASCII upper-casing) in the font files, the other languages' texts in the system font the
// desktop build stands in for the platform's.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/assets/AssetTable.h"
#include "tests/assets/LanguageFile.h"

namespace tests::assets {
namespace {

// Languages whose labels use the font files; the rest use the system font.
const char* const kFontFileLanguages[] = {"en", "it", "fr", "de", "es", "pt"};
const char* const kSystemFontLanguages[] = {"zh", "ru", "ko", "ja"};
constexpr const char* kSystemFont = "SystemFont.ttc";

std::set<char32_t> codePoints(const std::string& s) {
    std::set<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xe0 ? 1 : c < 0xf0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k)
            cp = (cp << 6) | (s[i + k] & 0x3f);
        if (cp != '\n') out.insert(cp);
        i += extra + 1;
    }
    return out;
}

std::set<char32_t> charactersOf(const char* const* codes, std::size_t count) {
    std::set<char32_t> all;
    for (std::size_t i = 0; i < count; ++i) {
        auto content = readFile(assetPath(std::string("Localized_") + codes[i]));
        if (!content) continue;
        for (const auto& [key, text] : parseLanguageFile(*content).texts) {
            if (key == "codicelingua") continue;
            std::string upper = text;
            for (char& ch : upper)
                if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
            for (char32_t cp : codePoints(text + upper))
                all.insert(cp);
        }
    }
    return all;
}

std::string missingGlyphs(TTF_Font* font, const std::set<char32_t>& characters) {
    std::string missing;
    for (char32_t cp : characters)
        if (!TTF_GlyphIsProvided32(font, cp)) missing += "U+" + std::to_string(cp) + " ";
    return missing;
}

class Fonts : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override { TTF_Quit(); }
};

TEST_F(Fonts, EverySharedFontOpensAndCoversTheLatinLanguages) {
    const std::set<char32_t> latin =
        charactersOf(kFontFileLanguages, std::size(kFontFileLanguages));
    ASSERT_GT(latin.size(), 60u) << "the language files are not built";
    checkEveryBuiltRow(builtOrNeededRows({"font"}), [&](const AssetRow& row) {
        TTF_Font* font = TTF_OpenFont(assetPath(row.name).c_str(), 36);
        ASSERT_TRUE(font) << "does not open: " << TTF_GetError();
        EXPECT_EQ(missingGlyphs(font, latin), "");
        TTF_CloseFont(font);
    });
}

TEST_F(Fonts, SystemFontCoversTheOtherLanguages) {
    const std::set<char32_t> others =
        charactersOf(kSystemFontLanguages, std::size(kSystemFontLanguages));
    ASSERT_FALSE(others.empty()) << "the language files are not built";
    TTF_Font* font = TTF_OpenFont(assetPath(kSystemFont).c_str(), 36);
    ASSERT_TRUE(font) << kSystemFont << ": " << TTF_GetError();
    EXPECT_EQ(missingGlyphs(font, others), "");
    TTF_CloseFont(font);
}

}  // namespace
}  // namespace tests::assets

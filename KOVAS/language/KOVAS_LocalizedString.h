// The game's language: the two-letter code of the device language, localised asset names
// ("main_title_it.png", English when the language has none), and the texts shown to the user,
// read once from the language file "Localized_xx" and kept in memory. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/Device.h"

namespace kovas {

// "en", "zh", "fr", "it", "de", "es", "ru", "ko", "ja" or "pt"; every other language is "en".
std::string currentLanguage();
std::string languageCodeFor(engine::platform::LanguageType language);

// base + "_" + code + ("." + extension unless it is empty), with the code "en" when no asset
// of the device language's name can be read. Reads the asset whole: not for per-frame code.
std::string addLocalizedSuffix(const std::string& base, const std::string& extension);

// The text for `key`, or `key` itself when the language file has none (or could not be read:
// that is reported to analytics as an "Error" event). The comment is for translators.
std::string KOVAS_LocalizedString(const std::string& key, const std::string& comment);
// Empties the text table; the next lookup reads the language file again.
void clearLocalizedString();

namespace detail {

// One line of a language file as its key and text, or nothing for comments and lines
// without "=".
std::optional<std::pair<std::string, std::string>> parseLocalizedLine(std::string_view line);
// Every entry of a file; the first of two equal keys wins.
std::map<std::string, std::string> parseLocalizedFile(std::string_view contents);

}  // namespace detail

}  // namespace kovas

// Language codes, localised names and the text table with its file format: lines of
// "key" = "text"; with C-style comment lines, as the translators write them.
#include "KOVAS/language/KOVAS_LocalizedString.h"

#include "KOVAS/platform/KOVAS_Bridge.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

namespace kovas {

namespace {

using engine::platform::LanguageType;

// Looks up the texts shown to the user by key and picks localised asset names. A lookup first
// works out the name of the language file; while the shared table is empty it reads that file and
// has it split into lines, each parsed into a key and a text. Later lookups are answered from the
// table, which holds one language at a time: after a language change the old texts stay until the
// table is cleared. An empty table is the only sign that nothing is loaded.
std::map<std::string, std::string>& table() {
    static std::map<std::string, std::string> texts;
    return texts;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string_view trimFront(std::string_view s, char c) {
    while (!s.empty() && s.front() == c)
        s.remove_prefix(1);
    return s;
}

std::string_view trimBack(std::string_view s, char c) {
    while (!s.empty() && s.back() == c)
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::string languageCodeFor(LanguageType language) {
    switch (language) {
        case LanguageType::Chinese:
            return "zh";
        case LanguageType::French:
            return "fr";
        case LanguageType::Italian:
            return "it";
        case LanguageType::German:
            return "de";
        case LanguageType::Spanish:
            return "es";
        case LanguageType::Russian:
            return "ru";
        case LanguageType::Korean:
            return "ko";
        case LanguageType::Japanese:
            return "ja";
        case LanguageType::Portuguese:
            return "pt";
        // English lands here too, and so does a language added to the enum until it gets a case of
        // its own.
        default:
            return "en";
    }
}

std::string currentLanguage() {
    return languageCodeFor(engine::platform::Device::getCurrentLanguage());
}

std::string addLocalizedSuffix(const std::string& base, const std::string& extension) {
    std::string suffix = extension.empty() ? std::string() : "." + extension;
    std::string name = base + "_" + currentLanguage() + suffix;
    // The English name is returned without a check that it exists, so a caller may still get the
    // name of an absent file.
    if (!KOVAS_Bridge::sharedBridge()->existBundleFile(name)) name = base + "_en" + suffix;
    return name;
}

std::string KOVAS_LocalizedString(const std::string& key, const std::string& /*comment*/) {
    std::string fileName = addLocalizedSuffix("Localized", "");
    if (table().empty()) {
        auto& files = engine::storage::FileUtils::getInstance();
        std::string fullPath = files.fullPathForFilename(fileName);
        auto contents = files.readFile(fileName);
        // A failed read leaves the table empty, so the next lookup tries the file again and
        // reports again.
        if (!contents || contents->empty()) {
            engine::core::logWarning(engine::core::LogCode::AssetMissing, "localization",
                                     "no texts in " + fileName);
            KOVAS_Bridge::sharedBridge()->trackEvent("Error", "KOVAS_LocalizedString",
                                                     "Buffer NULL fileName: " + fileName +
                                                         " fullPath: " + fullPath +
                                                         " currentLanguage: " + currentLanguage(),
                                                     0);
            return key;
        }
        table() = detail::parseLocalizedFile(*contents);
    }
    auto found = table().find(key);
    return found == table().end() ? key : found->second;
}

void clearLocalizedString() {
    table().clear();
}

namespace detail {

std::optional<std::pair<std::string, std::string>> parseLocalizedLine(std::string_view line) {
    // A marker counts anywhere in the line, not just at its start, so an entry whose text contains
    // "//" is skipped as well.
    for (std::string_view comment : {"/*", "//", "*/"})
        if (line.find(comment) != std::string_view::npos) return std::nullopt;
    // The first "=" splits the line: a text may contain further ones, a key may not.
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;

    // The character before "=" is the file's separating space (or the key's closing quote,
    // which the quote trimming would have removed anyway).
    std::string_view key = line.substr(0, eq == 0 ? 0 : eq - 1);
    key = trimBack(trimFront(trimBlanks(key), '"'), '"');

    std::string_view text = trimBlanks(line.substr(eq + 1));
    // The semicolon goes before the closing quote because it stands outside it: "Gioca"; loses its
    // opening quote, then the semicolon, then the last quote, leaving Gioca.
    text = trimBack(trimBack(trimFront(text, '"'), ';'), '"');
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash followed by n, two characters in the file, becomes one line break. Other
        // backslashes are copied as they are, and the length check keeps one at the very end from
        // reading past the text.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            value += '\n';
            ++i;
        } else {
            value += text[i];
        }
    }
    return std::make_pair(std::string(key), std::move(value));
}

std::map<std::string, std::string> parseLocalizedFile(std::string_view contents) {
    std::map<std::string, std::string> entries;
    while (!contents.empty()) {
        std::size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        // The last line may have no line break. Adding 1 to npos would wrap to 0, remove nothing
        // and loop forever, so the whole remainder is dropped instead.
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (auto entry = parseLocalizedLine(line)) entries.emplace(std::move(*entry));
    }
    return entries;
}

}  // namespace detail

}  // namespace kovas

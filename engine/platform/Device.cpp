// Locale parsing and the overridable device facts.
#include "engine/platform/Device.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cstdlib>

namespace engine::platform {

namespace {

// LanguageType starts at 0, so -1 can't collide with a real language and English (0) can still be
// forced.
constexpr int kNoOverride = -1;
std::atomic<int> g_languageOverride{kNoOverride};
std::atomic<int> g_apiLevel{Device::kDesktopAndroidApiLevel};

struct LanguageName {
    std::string_view code;
    LanguageType language;
};

// Codes must be lower case, because parseLocale lowers only its input. Keep the count equal to the
// rows: a spare element would have an empty code and value 0, so an empty locale would match as
// English.
constexpr std::array<LanguageName, 13> kLanguages{{
    {"en", LanguageType::English},
    {"zh", LanguageType::Chinese},
    {"fr", LanguageType::French},
    {"it", LanguageType::Italian},
    {"de", LanguageType::German},
    {"es", LanguageType::Spanish},
    {"nl", LanguageType::Dutch},
    {"ru", LanguageType::Russian},
    {"ko", LanguageType::Korean},
    {"ja", LanguageType::Japanese},
    {"hu", LanguageType::Hungarian},
    {"pt", LanguageType::Portuguese},
    {"ar", LanguageType::Arabic},
}};

}  // namespace

std::optional<LanguageType> Device::parseLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or a BCP 47 tag with '-'.
    auto end = locale.find_first_of("_-.@");
    // With no separator `end` is npos and substr keeps the whole name: "pt" stays "pt", while
    // "zh-Hans" is cut to "zh".
    std::string_view language = locale.substr(0, end);
    std::string lower;
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char c : language)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& entry : kLanguages) {
        if (entry.code == lower) return entry.language;
    }
    return std::nullopt;
}

std::string Device::languageCode(LanguageType language) {
    for (const auto& entry : kLanguages) {
        if (entry.language == language) return std::string(entry.code);
    }
    return "en";
}

// Unknown names are skipped rather than ending the search: {"sv_SE", "it_IT"} gives Italian.
std::optional<LanguageType> Device::firstKnown(const std::vector<std::string>& locales) {
    for (const auto& locale : locales)
        if (auto language = parseLocale(locale)) return language;
    return std::nullopt;
}

std::vector<std::string> Device::preferredLocales() {
    std::vector<std::string> names;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return names;
    // SDL ends the list with an entry whose language is null; country may be null in a real entry.
    for (const SDL_Locale* locale = list; locale->language; ++locale)
        names.push_back(std::string(locale->language) +
                        (locale->country ? std::string("_") + locale->country : std::string()));
    // One call releases the whole list; the names were copied into strings above.
    SDL_free(list);
    return names;
}

LanguageType Device::getCurrentLanguage() {
    int forced = g_languageOverride.load();
    if (forced != kNoOverride) return static_cast<LanguageType>(forced);
#ifndef __ANDROID__
    // POSIX precedence for message text; an empty variable counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable ends the search even when unknown: LC_ALL=C with LANG=it_IT
        // gives English.
        if (value && value[0]) return parseLocale(value).value_or(LanguageType::English);
    }
#endif
    return firstKnown(preferredLocales()).value_or(LanguageType::English);
}

std::string Device::getCurrentLanguageCode() {
    return languageCode(getCurrentLanguage());
}

// Accepts full locale names too, so "it_IT" forces Italian; on failure an earlier override stays
// in force.
bool Device::setLanguageOverride(std::string_view code) {
    auto language = parseLocale(code);
    if (!language) return false;
    g_languageOverride = static_cast<int>(*language);
    return true;
}

void Device::clearLanguageOverride() {
    g_languageOverride = kNoOverride;
}

int Device::getAndroidApiLevel() {
    return g_apiLevel.load();
}

void Device::setAndroidApiLevel(int level) {
    g_apiLevel = level;
}

}  // namespace engine::platform

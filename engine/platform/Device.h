// Facts about the device the game adapts to: the player's language and the Android API
// level. The language is the first of the system's preferred locales (SDL's list) that the
// game has; on the desktop the locale variables come first. The API level is a fixed stand-in
// on the desktop; the command line and tests override both. Thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

// The numbers are stored in settings and passed over the Java bridge: never renumber.
enum class LanguageType {
    English = 0,
    Chinese = 1,
    French = 2,
    Italian = 3,
    German = 4,
    Spanish = 5,
    Dutch = 6,
    Russian = 7,
    Korean = 8,
    Japanese = 9,
    Hungarian = 10,
    Portuguese = 11,
    Arabic = 12,
};

class Device {
  public:
    // The desktop reports API level 23, the first level on which the game takes its modern
    // Android paths (the splash leaves through a white fade), so desktop runs look like a
    // current phone. Android's Java side sets the real level at start-up.
    static constexpr int kDesktopAndroidApiLevel = 23;

    // The override if one is set; on the desktop LC_ALL, LC_MESSAGES, LANG (the first one set
    // and not empty decides, English when it names no language the game has), since SDL's
    // Linux list reads LANG before LC_ALL; else the first of SDL_GetPreferredLocales that the
    // game has (a phone's list of languages; LANGUAGE on Linux); else English.
    static LanguageType getCurrentLanguage();
    // The first of `locales`, most preferred first, that names a language of the game.
    static std::optional<LanguageType> firstKnown(const std::vector<std::string>& locales);
    // SDL's list, "language" or "language_COUNTRY" each; empty when the system gives none.
    static std::vector<std::string> preferredLocales();
    // The two-letter code of getCurrentLanguage(), "en", "zh", ... as the language files use.
    static std::string getCurrentLanguageCode();
    static std::string languageCode(LanguageType language);

    // The language a locale name ("it_IT.UTF-8", "zh-Hans", "pt") speaks, or nullopt when it
    // names none of the game's languages ("C", "POSIX", "sv_SE").
    static std::optional<LanguageType> parseLocale(std::string_view locale);

    // --lang xx: false, and nothing changes, when `code` names no language of the game.
    static bool setLanguageOverride(std::string_view code);
    static void clearLanguageOverride();

    static int getAndroidApiLevel();
    static void setAndroidApiLevel(int level);
};

}  // namespace engine::platform

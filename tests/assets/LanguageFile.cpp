// Language files read through the game's own line parser, so the checks see exactly the
// entries the game will, plus what a translator should hear about.
#include "tests/assets/LanguageFile.h"

#include <regex>

#include "KOVAS/language/KOVAS_LocalizedString.h"

namespace tests::assets {

namespace {

bool blank(std::string_view s) {
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

LanguageFile parseLanguageFile(std::string_view content) {
    static const std::regex quotedEntry(R"re(^"[^"]+" = ".*";$)re");
    LanguageFile file;
    std::size_t start = 0;
    while (start <= content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = content.substr(start, end - start);
        start = end + 1;
        // The entry as the game reads it; a line it skips is odd unless blank or a comment.
        auto entry = kovas::detail::parseLocalizedLine(line);
        bool comment = line.find("/*") != std::string_view::npos ||
                       line.find("//") != std::string_view::npos ||
                       line.find("*/") != std::string_view::npos;
        if (!entry) {
            if (!comment && !blank(line)) file.oddLines.emplace_back(line);
            continue;
        }
        if (!std::regex_match(std::string(line), quotedEntry)) file.oddLines.emplace_back(line);
        if (!file.texts.emplace(entry->first, entry->second).second)
            file.repeatedKeys.push_back(entry->first);
    }
    return file;
}

std::vector<std::string> parseKeyList(std::string_view content) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = content.substr(start, end - start);
        if (!line.empty() && !line.starts_with('#')) keys.emplace_back(line);
        start = end + 1;
    }
    return keys;
}

}  // namespace tests::assets

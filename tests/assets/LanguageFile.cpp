// The game's reading of language files (see LanguageFile.h), kept line for line with its
// rules so the checks see exactly the entries the game will.
#include "tests/assets/LanguageFile.h"

#include <regex>

namespace tests::assets {

namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

void dropFront(std::string_view& s, char c) {
    while (!s.empty() && s.front() == c)
        s.remove_prefix(1);
}

void dropBack(std::string_view& s, char c) {
    while (!s.empty() && s.back() == c)
        s.remove_suffix(1);
}

std::string lineBreaks(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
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
        if (line.find("/*") != std::string_view::npos ||
            line.find("//") != std::string_view::npos || line.find("*/") != std::string_view::npos)
            continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            if (!trimBlanks(line).empty()) file.oddLines.emplace_back(line);
            continue;
        }
        if (!std::regex_match(std::string(line), quotedEntry)) file.oddLines.emplace_back(line);
        // The game drops the character just before "=" (the file's space there).
        std::string_view key = trimBlanks(line.substr(0, eq == 0 ? 0 : eq - 1));
        dropFront(key, '"');
        dropBack(key, '"');
        std::string_view text = trimBlanks(line.substr(eq + 1));
        dropFront(text, '"');
        dropBack(text, ';');
        dropBack(text, '"');
        if (!file.texts.emplace(std::string(key), lineBreaks(text)).second)
            file.repeatedKeys.emplace_back(key);
    }
    return file;
}

std::vector<std::string> textKeysFromDesign(std::string_view markdown) {
    std::vector<std::string> keys;
    std::size_t section = markdown.find("\n## Localised texts");
    if (section == std::string_view::npos) return keys;
    std::size_t next = markdown.find("\n## ", section + 1);
    std::string body(markdown.substr(section, next - section));
    static const std::regex keyCell(R"(\n\| ([A-Za-z_][A-Za-z0-9_]*) \|)");
    for (std::sregex_iterator it(body.begin(), body.end(), keyCell), end; it != end; ++it) {
        std::string key = (*it)[1];
        if (key != "Key") keys.push_back(key);
    }
    return keys;
}

}  // namespace tests::assets

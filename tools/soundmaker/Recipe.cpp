// Recipe text to lines of command + settings; see tools/soundmaker/README.md for the format.
#include "tools/soundmaker/Recipe.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "tools/soundmaker/RecipeError.h"

namespace tools::soundmaker {
namespace {

// Turns recipe text into commands with settings in two passes. logicalLines strips comments and
// glues continued lines together, then splitLine cuts each joined line into its command word and
// key=value pairs. The number of the line where a joined line began travels with its text, so
// errors from the second pass can name it. Command words and setting names are taken as they come;
// Synth rejects unknown commands.
struct LogicalLine {
    int line;
    std::string text;
};

// Drops comments and joins continued lines, remembering where each joined line began.
std::vector<LogicalLine> logicalLines(std::string_view text) {
    std::vector<LogicalLine> out;
    std::string pending;
    int pendingLine = 0;
    int number = 0;
    size_t pos = 0;
    // The test is <= so that empty text, or text ending in a newline, gives one last blank line,
    // which parse drops.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string raw(text.substr(pos, end - pos));
        pos = end + 1;
        ++number;
        bool quoted = false;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '"') quoted = !quoted;
            if (raw[i] == '#' && !quoted) {
                raw.resize(i);
                break;
            }
        }
        while (!raw.empty() && std::isspace(static_cast<unsigned char>(raw.back())))
            raw.pop_back();
        bool continues = !raw.empty() && raw.back() == '\\';
        if (continues) raw.pop_back();
        if (pending.empty()) pendingLine = number;
        pending += raw;
        // The space keeps words of joined lines apart, and makes pending non-empty after even a
        // blank line, so pending.empty() means a new logical line starts.
        pending += ' ';
        if (!continues) {
            out.push_back({pendingLine, pending});
            pending.clear();
        }
    }
    // Reached when the text ends right after a continuation backslash.
    if (!pending.empty()) out.push_back({pendingLine, pending});
    return out;
}

RecipeLine splitLine(const LogicalLine& logical) {
    RecipeLine result;
    result.line = logical.line;
    const std::string& s = logical.text;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
    };
    skipSpace();
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
        result.command += s[i++];
    for (skipSpace(); i < s.size(); skipSpace()) {
        size_t start = i;
        while (i < s.size() && s[i] != '=' && !std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        std::string key = s.substr(start, i - start);
        // No spaces may surround '=': "freq = 440" stops at the key 'freq' and fails here. An
        // empty value, as in "text=", passes.
        if (i >= s.size() || s[i] != '=' || key.empty()) {
            throw RecipeError(logical.line, "expected key=value, got '" + key + "'");
        }
        ++i;
        std::string value;
        if (i < s.size() && s[i] == '"') {
            size_t close = s.find('"', i + 1);
            if (close == std::string::npos) {
                throw RecipeError(logical.line, "unterminated quote in value of '" + key + "'");
            }
            value = s.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
                value += s[i++];
        }
        // emplace leaves an existing key untouched and returns false, which exposes the duplicate.
        if (!result.values.emplace(key, value).second) {
            throw RecipeError(logical.line, "key '" + key + "' given twice");
        }
    }
    return result;
}

}  // namespace

Recipe Recipe::parse(std::string_view text) {
    Recipe recipe;
    for (const LogicalLine& logical : logicalLines(text)) {
        RecipeLine line = splitLine(logical);
        if (!line.command.empty()) recipe.lines_.push_back(std::move(line));
    }
    return recipe;
}

Recipe Recipe::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError(0, "cannot read the recipe");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

}  // namespace tools::soundmaker

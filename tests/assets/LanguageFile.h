// Reads a language file the way the game does: LF-separated lines, comment lines skipped,
// "key" = "text"; entries, \n turned into line breaks, the first entry of a key kept. Also
// notes what a translator would want to hear about: repeated keys and entry lines that are
// not in the quoted form (the game may still read them, but not as meant).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tests::assets {

struct LanguageFile {
    std::map<std::string, std::string> texts;
    std::vector<std::string> repeatedKeys;
    std::vector<std::string> oddLines;
};

LanguageFile parseLanguageFile(std::string_view content);

// The keys the game looks texts up by, one a line in assets/texts/keys.txt ("#" starts a
// comment line).
std::vector<std::string> parseKeyList(std::string_view content);

}  // namespace tests::assets

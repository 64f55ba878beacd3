// The folders of the engine, the framework and the game stand in layers: a source may include
// its own folder and the folders below it, never one above, so each subsystem can be read,
// tested and reused without what is built on top of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each folder's layer; a folder may include folders of a lower or equal layer. Folders of one
// layer (colouring and animation, catalogue and information) do not include each other.
const std::map<std::string, int>& layers() {
    static const std::map<std::string, int> table = {
        {"engine", 0},
        {"KOVAS/platform", 10},
        {"KOVAS/language", 11},
        {"KOVAS/sound", 12},
        {"KOVAS/touch", 13},
        {"KOVAS/pages", 14},
        {"KOVAS/widgets", 15},
        {"KOVAS/colouring", 16},
        {"KOVAS/animation", 16},
        {"KOVAS/promotion", 17},
        {"KOVAS/catalogue", 18},
        {"KOVAS/information", 18},
        {"game/puzzle", 20},
        {"game/personal", 21},
        {"game/scenes", 22},
        {"game/pages", 23},
        {"game/app", 24},
        {"desktop", 30},
        {"jni", 30},
    };
    return table;
}

// The layered folder a repository path lies in ("KOVAS/platform/android/x.h" lies in
// "KOVAS/platform"); empty for paths outside the table.
std::string folderOf(const std::string& path) {
    std::string best;
    for (const auto& [folder, layer] : layers())
        if (path.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) best = folder;
    return best;
}

struct Include {
    std::string file, target;
};

std::vector<Include> includesBetweenFolders() {
    const fs::path root = QUINTARO_SOURCE_DIR;
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> found;
    for (const char* top : {"engine", "KOVAS", "game", "desktop", "jni"})
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                std::smatch m;
                if (std::regex_search(line, m, include)) found.push_back({file, m[1]});
            }
        }
    return found;
}

TEST(IncludeOrderTest, EveryFolderIncludesOnlyItsOwnAndTheFoldersBelowIt) {
    const auto includes = includesBetweenFolders();
    ASSERT_GT(includes.size(), 1000u) << "the sources were not found under " << QUINTARO_SOURCE_DIR;
    for (const Include& inc : includes) {
        const std::string from = folderOf(inc.file), to = folderOf(inc.target);
        if (from.empty() || to.empty() || from == to) continue;
        const int fromLayer = layers().at(from), toLayer = layers().at(to);
        EXPECT_LT(toLayer, fromLayer) << inc.file << " includes " << inc.target << " (" << to
                                      << " is not below " << from << ")";
    }
}

TEST(IncludeOrderTest, FolderOfFindsTheDeepestLayeredFolder) {
    EXPECT_EQ(folderOf("KOVAS/platform/android/JniCall.h"), "KOVAS/platform");
    EXPECT_EQ(folderOf("engine/render/gles2/Texture.h"), "engine");
    EXPECT_EQ(folderOf("game/pages/mainPageLayer.h"), "game/pages");
    EXPECT_EQ(folderOf("tests/support/Harness.h"), "");
}

}  // namespace

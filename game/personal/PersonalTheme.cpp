// The worker writes the theme's pictures into a folder of their own inside the picture's
// folder ("personal/<the picture's fingerprint>/made-<n>/"), found last on the search path,
// so the pages load them by the names they use for every theme. The main thread then swaps
// that folder for the one before on the search path, drops the earlier picture's textures and
// removes its folder. The child's drawings of a picture stay in its folder's "drawings/".
#include "game/personal/PersonalTheme.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "KOVAS/pages/KOVAS_PositionsObj.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "game/personal/PersonalPicture.h"

namespace game {
namespace {

constexpr std::string_view kLogTag = "PersonalTheme";
constexpr const char* kFolder = "personal/";
constexpr const char* kMadePrefix = "made-";

// FNV-1a of the picture file's bytes: the same picture finds its folder again.
std::string fingerprint(const std::string& path) {
    std::optional<std::string> bytes = engine::storage::FileUtils::getInstance().readFile(path);
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : bytes.value_or(path)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Made pictures an earlier run left behind; their drawings stay.
void removeEarlierRunsPictures(const std::string& personal) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::directory_entry& picture : fs::directory_iterator(personal, error)) {
        if (!picture.is_directory(error)) {
            fs::remove(picture.path(), error);  // the files of a game that wrote them here
            continue;
        }
        for (const fs::directory_entry& made : fs::directory_iterator(picture.path(), error))
            if (made.path().filename().string().rfind(kMadePrefix, 0) == 0)
                fs::remove_all(made.path(), error);
    }
}
constexpr const char* kPresentKey = "presentPersonalTheme";
// The sizes the built-in themes are drawn at: for 4:3, 16:10 and 16:9 windows.
constexpr float kPuzzleScales[] = {0.8f, 0.8f, 0.75f};
constexpr float kPaintScales[] = {0.9f, 0.9f, 0.85f};
constexpr int kPuzzleOffsetY = -4;

float scaleFor(const engine::core::Size& window, const float (&scales)[3]) {
    const char* element = kovas::KOVAS_PositionsObj::scaleElementFor(window);
    if (!std::strcmp(element, "scala_4_3")) return scales[0];
    if (!std::strcmp(element, "scala_16_10")) return scales[1];
    return scales[2];
}

// One change of the search path: `folder` last in it, `old` out of it.
void replaceInSearchPath(const std::string& old, const std::string& folder) {
    auto& files = engine::storage::FileUtils::getInstance();
    std::vector<std::string> paths = files.getSearchPaths();
    paths.erase(std::remove(paths.begin(), paths.end(), old), paths.end());
    if (std::find(paths.begin(), paths.end(), folder) == paths.end()) paths.push_back(folder);
    files.setSearchPaths(paths);
}

kovas::KOVAS_PageLayer* settledPage() {
    engine::scene::Director& director = engine::scene::Director::getInstance();
    engine::scene::Scene* scene = director.getRunningScene();
    if (!scene || !director.getEventDispatcher().isEnabled()) return nullptr;
    for (engine::scene::Node* child : scene->getChildren())
        if (auto* page = dynamic_cast<kovas::KOVAS_PageLayer*>(child)) return page;
    return nullptr;
}

}  // namespace

PersonalTheme& PersonalTheme::shared() {
    static PersonalTheme* theme = new PersonalTheme();
    return *theme;
}

void PersonalTheme::listenForDrops() {
    engine::scene::Director::getInstance().getEventDispatcher().setFileDropHandler(
        [](const std::string& path) { shared().load(path); });
}

void PersonalTheme::load(const std::string& path) {
    waitForWorker();
    const engine::core::Size window = engine::scene::Director::getInstance().getWinSize();
    const std::string personal =
        engine::storage::FileUtils::getInstance().getWritablePath() + kFolder;
    if (madeCount_ == 0) removeEarlierRunsPictures(personal);
    const std::string made = kMadePrefix + std::to_string(++madeCount_) + "/";
    const std::uint32_t seed = seed_.value_or(
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    engine::core::logInfo(kLogTag, "making a puzzle of " + path);
    worker_ = std::thread([this, path, window, personal, made, seed] {
        auto picture = std::make_shared<PersonalPicture>(PersonalPicture::make(path, window, seed));
        const std::string pictureFolder = personal + fingerprint(path) + "/";
        const std::string folder = pictureFolder + made;
        if (picture->fault == PersonalPicture::Fault::None && !picture->writeTo(folder)) {
            picture->fault = PersonalPicture::Fault::Missing;
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
        engine::core::MainThreadQueue::shared().post(
            [this, picture, pictureFolder, folder] { finish(picture, pictureFolder, folder); });
    });
}

void PersonalTheme::waitForWorker() {
    if (worker_.joinable()) worker_.join();
}

void PersonalTheme::finish(const std::shared_ptr<PersonalPicture>& made,
                           const std::string& pictureFolder, const std::string& folder) {
    if (made->fault != PersonalPicture::Fault::None) {
        noticePending_ = PersonalPicture::faultText(made->fault);
        openPending_ = false;
        present();
        return;
    }
    auto& textures = engine::render::TextureCache::getInstance();
    // The earlier picture's textures go by their full paths, while those still resolve.
    if (!madeFolder_.empty())
        for (const std::string& name : made->fileNames())
            textures.removeTextureForKey(madeFolder_ + name);
    const std::string old = std::exchange(madeFolder_, folder);
    replaceInSearchPath(old, folder);
    for (const std::string& name : made->fileNames())
        textures.removeTextureForKey(name);
    if (!old.empty() && old != folder) {
        std::error_code error;
        std::filesystem::remove_all(old, error);
    }
    drawingsFolder_ = pictureFolder + "drawings/";
    positions_ = made->jigsaw.positions;
    outline_ = made->outline.usable();
    milliseconds_ = made->milliseconds;
    ready_ = true;
    engine::core::logInfo(
        kLogTag, "puzzle of " + std::to_string(positions_.size()) + " pieces and " +
                     std::to_string(made->outline.areaSizes.size()) + " areas to colour made in " +
                     std::to_string(static_cast<int>(milliseconds_)) + " ms");
    noticePending_.clear();
    openPending_ = true;
    present();
}

void PersonalTheme::present() {
    kovas::KOVAS_PageLayer* page = settledPage();
    if (!page) {
        // The splash or a page change is on screen: the next frame looks again.
        engine::scene::Director::getInstance().getScheduler().scheduleOnce(
            this, kPresentKey, [this](float) { present(); }, 0.f);
        return;
    }
    if (!noticePending_.empty()) {
        page->showMessageBox(std::exchange(noticePending_, {}), 0, "", false, false, 0);
        return;
    }
    if (!opener_ || !std::exchange(openPending_, false)) return;
    opener_(*page);
}

std::unique_ptr<kovas::KOVAS_PositionsObj> PersonalTheme::layoutFor(
    int index, const engine::core::Size& window) {
    if (index != PersonalPicture::kThemeIndex || !shared().ready_) return nullptr;
    auto layout = std::make_unique<kovas::KOVAS_PositionsObj>();
    layout->setPositions(shared().positions_);
    layout->setPuzzleScale(scaleFor(window, kPuzzleScales));
    layout->setPaintScale(scaleFor(window, kPaintScales));
    layout->setPuzzleOffsetY(kPuzzleOffsetY);
    return layout;
}

}  // namespace game

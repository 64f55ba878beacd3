// SpriteFrameCache: the plist sheet reader and the frame table.
#include "engine/render/SpriteFrameCache.h"

#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace engine::render {

namespace {

// Turns a sheet's path into shared frames through three tables: the sheets as parsed, the frames
// made from each, and one table by name in which the latest add wins. Adding a sheet whose frames
// are already made only points the names at them again. Removal empties the last two tables but
// leaves the parsed sheets, so adding a sheet again asks for its picture without reading the
// plist.
constexpr const char* kTag = "frames";
SpriteFrameCache* g_cache = nullptr;

// Keeps the trailing slash so that a file name can be appended directly: "ui/hero.plist" gives
// "ui/", and a path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    if (!g_cache) g_cache = new SpriteFrameCache();
    return *g_cache;
}

void SpriteFrameCache::destroyInstance() {
    delete g_cache;
    g_cache = nullptr;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string path = storage::FileUtils::getInstance().fullPathForFilename(plist);
    if (path.empty()) {
        core::logWarning(core::LogCode::AssetMissing, kTag, "no sheet named " + plist);
        return false;
    }
    if (auto added = sheets_.find(path); added != sheets_.end()) {
        // Another sheet may have taken some of these names since, so they are pointed back at this
        // sheet's existing frames.
        for (const auto& [name, frame] : added->second)
            frames_[name] = frame;
        return true;
    }
    auto known = read_.find(path);
    if (known == read_.end()) {
        core::FrameStats::shared().note("sheet:" + plist);
        std::optional<std::string> text = storage::FileUtils::getInstance().readFile(path);
        if (!text) {
            core::logWarning(core::LogCode::FileReadFailed, kTag, "cannot read " + path);
            return false;
        }
        std::optional<SpriteSheet> parsed = SpriteSheet::parse(*text, path);
        if (!parsed) return false;
        known = read_.emplace(path, std::move(*parsed)).first;
    }
    const SpriteSheet* sheet = &known->second;
    Texture2D* texture =
        TextureCache::getInstance().addImage(folderOf(path) + sheet->textureFileName());
    // Leaving before sheets_ gets an entry keeps the sheet un-added, so the next call asks for the
    // picture again, using the parsed copy.
    if (!texture) return false;

    auto& own = sheets_[path];
    for (const SheetFrame& frame : sheet->frames()) {
        SpriteFrame* made =
            SpriteFrame::create(texture, frame.rect, frame.offset, frame.originalSize);
        if (!made) continue;
        own[frame.name] = made;
        frames_[frame.name] = made;
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

std::vector<SpriteFrame*> SpriteFrameCache::getSpriteFramesFromSheet(
    const std::string& plist, const std::vector<std::string>& names) const {
    std::vector<SpriteFrame*> found(names.size(), nullptr);
    auto sheet = sheets_.find(storage::FileUtils::getInstance().fullPathForFilename(plist));
    if (sheet == sheets_.end()) return found;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (auto it = sheet->second.find(names[i]); it != sheet->second.end())
            found[i] = it->second.get();
    return found;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = sheets_.find(storage::FileUtils::getInstance().fullPathForFilename(plist));
    if (sheet == sheets_.end()) return;
    // A name is erased only while it still leads to this sheet's own frame: if sheets A and B both
    // bring "anim1_1" and B came last, removing A leaves B's frame in place.
    for (const auto& [name, frame] : sheet->second)
        if (auto global = frames_.find(name);
            global != frames_.end() && global->second.get() == frame.get())
            frames_.erase(global);
    sheets_.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

}  // namespace engine::render

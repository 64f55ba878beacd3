// SpriteFrameCache: the plist sheet reader and the frame table.
#include "engine/render/SpriteFrameCache.h"

#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace engine::render {

namespace {

constexpr const char* kTag = "frames";
SpriteFrameCache* g_cache = nullptr;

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
    if (!texture) return false;

    std::vector<std::string>& names = sheets_[path];
    for (const SheetFrame& frame : sheet->frames()) {
        addSpriteFrame(SpriteFrame::create(texture, frame.rect, frame.offset, frame.originalSize),
                       frame.name);
        names.push_back(frame.name);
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

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = sheets_.find(storage::FileUtils::getInstance().fullPathForFilename(plist));
    if (sheet == sheets_.end()) return;
    for (const std::string& name : sheet->second)
        frames_.erase(name);
    sheets_.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

}  // namespace engine::render

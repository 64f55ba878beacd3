// SpriteFrameCache: the plist sheet reader and the frame table.
#include "engine/render/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace engine::render {

namespace {

constexpr const char* kTag = "frames";
SpriteFrameCache* g_cache = nullptr;

// The numbers of "{{x,y},{w,h}}" or "{w,h}" in order.
std::vector<float> numbersIn(const char* text) {
    std::vector<float> numbers;
    while (*text) {
        char* end = nullptr;
        float value = std::strtof(text, &end);
        if (end != text) {
            numbers.push_back(value);
            text = end;
        } else {
            ++text;
        }
    }
    return numbers;
}

// A plist dict's value for `key`: the element after <key>key</key>.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string_view(k.text().get()) == key) return k.next_sibling();
    return {};
}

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
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        core::logWarning(core::LogCode::XmlParseFailed, kTag, "cannot parse " + path);
        return false;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = valueOf(root, "frames");
    std::string textureName = valueOf(valueOf(root, "metadata"), "textureFileName").text().get();
    if (!frames || textureName.empty()) {
        core::logWarning(core::LogCode::AssetDamaged, kTag, "no frames or picture in " + path);
        return false;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(folderOf(path) + textureName);
    if (!texture) return false;

    std::vector<std::string>& names = sheets_[path];
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node dict = k.next_sibling();
        std::string name = k.text().get();
        std::vector<float> rect = numbersIn(valueOf(dict, "frame").text().get());
        std::vector<float> offset = numbersIn(valueOf(dict, "offset").text().get());
        std::vector<float> source = numbersIn(valueOf(dict, "sourceSize").text().get());
        bool rotated = std::string_view(valueOf(dict, "rotated").name()) == "true";
        if (rect.size() != 4 || rotated) {
            core::logWarning(core::LogCode::AssetDamaged, kTag,
                             "frame " + name + " in " + path + " is unusable");
            continue;
        }
        core::Vec2 off = offset.size() == 2 ? core::Vec2(offset[0], offset[1]) : core::Vec2();
        core::Size original =
            source.size() == 2 ? core::Size(source[0], source[1]) : core::Size(rect[2], rect[3]);
        SpriteFrame* frame = SpriteFrame::create(
            texture, core::Rect(rect[0], rect[1], rect[2], rect[3]), off, original);
        addSpriteFrame(frame, name);
        names.push_back(name);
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

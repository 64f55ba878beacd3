// Reading, checking and sharing a skeleton's files.
#include "engine/skeleton/SkeletonFiles.h"

#include <map>
#include <utility>

#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace engine::skeleton {

namespace {

// Turns a skeleton file and an atlas file into one shared object. Both texts are read on every
// call, then compared with those of a live object kept under the same resolved paths; a match
// skips the parsing and picture loading. Otherwise both texts are parsed, the page pictures loaded
// and the attachments checked against the atlas. The object enters the map only after all of that
// succeeds, so a failed load never replaces an entry.
constexpr const char* kTag = "skeleton";

// Keeps the slash so a page name can be appended directly: "a/b.atlas" gives "a/". A bare name
// gives an empty string, which leaves the page name relative.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The files somebody still holds, by the paths they were found at; held weakly, so files
// nobody shows any more leave memory with their pictures.
std::map<std::pair<std::string, std::string>, std::weak_ptr<const SkeletonFiles>>& loaded() {
    static std::map<std::pair<std::string, std::string>, std::weak_ptr<const SkeletonFiles>> map;
    return map;
}

}  // namespace

std::shared_ptr<const SkeletonFiles> SkeletonFiles::load(const std::string& skeletonFile,
                                                         const std::string& atlasFile) {
    auto& files = storage::FileUtils::getInstance();
    auto json = files.readFile(skeletonFile);
    std::string atlasPath = files.fullPathForFilename(atlasFile);
    auto atlasText = atlasPath.empty() ? std::nullopt : files.readFile(atlasPath);
    if (!json || !atlasText) {
        core::logError(core::LogCode::AssetMissing, kTag,
                       "cannot read " + (json ? atlasFile : skeletonFile));
        return nullptr;
    }
    const std::pair key{files.fullPathForFilename(skeletonFile), atlasPath};
    // Locking gives a strong reference before the texts are compared, so the object cannot expire
    // in between. An expired or new entry locks to null and falls through to a full load.
    if (auto known = loaded()[key].lock();
        known && known->json_ == *json && known->atlasText_ == *atlasText)
        return known;

    core::FrameStats::shared().note("skeleton:" + skeletonFile);
    auto data = SkeletonData::parse(*json, skeletonFile);
    auto atlas = Atlas::parse(*atlasText, atlasFile);
    if (!data || !atlas) return nullptr;
    auto made = std::make_shared<SkeletonFiles>(std::move(data), std::move(*atlas),
                                                std::move(*json), std::move(*atlasText));
    // Pictures are appended in atlas page order, which page(index) relies on.
    for (const AtlasPage& page : made->atlas_.pages()) {
        render::Texture2D* texture =
            render::TextureCache::getInstance().addImage(folderOf(atlasPath) + page.file);
        if (!texture) {
            core::logError(core::LogCode::AssetMissing, kTag, atlasFile + ": page " + page.file);
            return nullptr;
        }
        made->pages_.emplace_back(texture);
    }
    // Every picture attachment must find its region now, not as a hole on screen later.
    const SkeletonData& skeleton = *made->data_;
    for (std::size_t slot = 0; slot < skeleton.slots().size(); ++slot)
        for (const auto& [name, attachment] : skeleton.attachmentsOf(static_cast<int>(slot)))
            if (attachment.type != AttachmentData::Type::BoundingBox &&
                !made->atlas_.findRegion(attachment.path)) {
                core::logError(core::LogCode::SkeletonInvalid, kTag,
                               skeletonFile + ": no atlas region " + attachment.path);
                return nullptr;
            }
    // If the text changed, this replaces the older entry, while nodes holding the older object
    // keep it unchanged.
    loaded()[key] = made;
    return made;
}

}  // namespace engine::skeleton

#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace engine::skeleton {

namespace {

constexpr const char* kTag = "skeleton";

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonFile,
                                                         const std::string& atlasFile,
                                                         float scale) {
    auto* node = new SkeletonAnimation();
    return core::autoreleasedOrNull(node, node->init(skeletonFile, atlasFile, scale));
}

SkeletonAnimation::~SkeletonAnimation() = default;

bool SkeletonAnimation::init(const std::string& skeletonFile, const std::string& atlasFile,
                             float scale) {
    auto& files = storage::FileUtils::getInstance();
    auto json = files.readFile(skeletonFile);
    std::string atlasPath = files.fullPathForFilename(atlasFile);
    auto atlasText = atlasPath.empty() ? std::nullopt : files.readFile(atlasPath);
    if (!json || !atlasText) {
        core::logError(core::LogCode::AssetMissing, kTag,
                       "cannot read " + (json ? atlasFile : skeletonFile));
        return false;
    }
    auto data = SkeletonData::parse(*json, skeletonFile);
    atlas_ = Atlas::parse(*atlasText, atlasFile);
    if (!data || !atlas_) return false;

    for (const AtlasPage& page : atlas_->pages()) {
        render::Texture2D* texture =
            render::TextureCache::getInstance().addImage(folderOf(atlasPath) + page.file);
        if (!texture) {
            core::logError(core::LogCode::AssetMissing, kTag, atlasFile + ": page " + page.file);
            return false;
        }
        pages_.emplace_back(texture);
    }
    // Every region attachment must find its picture now, not as a hole on screen later.
    for (std::size_t slot = 0; slot < data->slots().size(); ++slot)
        for (const auto& [name, attachment] : data->attachmentsOf(static_cast<int>(slot)))
            if (attachment.type == AttachmentData::Type::Region &&
                !atlas_->findRegion(attachment.path)) {
                core::logError(core::LogCode::SkeletonInvalid, kTag,
                               skeletonFile + ": no atlas region " + attachment.path);
                return false;
            }

    scale_ = scale;
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    pose();
    scheduleUpdate();
    return true;
}

void SkeletonAnimation::pose() {
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::update(float dt) {
    // A completion listener may release this node (a balloon removing itself).
    core::RefPtr<SkeletonAnimation> keep(this);
    state_->update(dt);
    pose();
}

void SkeletonAnimation::draw(render::Renderer& renderer, const core::Mat4& transform,
                             std::uint32_t) {
    core::Mat4 modelView = transform * core::Mat4::scaling(scale_, scale_, 1.f);
    const core::Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.f;
    for (const Slot& slot : skeleton_->slots()) {
        const AttachmentData* att = slot.attachment;
        if (!att || att->type != AttachmentData::Type::Region) continue;
        const AtlasRegion* region = atlas_->findRegion(att->path);
        render::Texture2D* texture = pages_[region->page].get();
        std::vector<core::Vec2> corners = skeleton_->worldVertices(slot);  // bl, br, tr, tl
        float pw = static_cast<float>(texture->getPixelsWide());
        float ph = static_cast<float>(texture->getPixelsHigh());
        float u0 = region->x / pw, u1 = (region->x + region->width) / pw;
        float v0 = region->y / ph, v1 = (region->y + region->height) / ph;
        render::LocalQuad quad{{corners[0].x, corners[1].x, corners[3].x, corners[2].x},
                               {corners[0].y, corners[1].y, corners[3].y, corners[2].y},
                               {u0, u1, u0, u1},
                               {v1, v1, v0, v0}};
        float a = slot.color.a * opacity;
        core::Color4B color{static_cast<std::uint8_t>(slot.color.r * tint.r * a),
                            static_cast<std::uint8_t>(slot.color.g * tint.g * a),
                            static_cast<std::uint8_t>(slot.color.b * tint.b * a),
                            static_cast<std::uint8_t>(a * 255.f)};
        renderer.addQuad(texture, texture->getDefaultBlendFunc(), renderer.getDefaultProgram(),
                         quad, modelView, color);
    }
}

}  // namespace engine::skeleton

// Loading a skeleton with its atlas pages, advancing its tracks, and drawing its region and
// mesh pictures through the sprite batch.
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RedrawRequest.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine::skeleton {

namespace {

// From a point of a region's upright picture (0..1 across, 0..1 down) to the page's texture
// coordinates, turning with the region when it is stored on its side.
struct PageMapping {
    const AtlasRegion& region;
    // Size in pixels of the loaded texture, not the size written in the atlas.
    float pageWidth, pageHeight;

    core::Vec2 uv(float across, float down) const {
        // Upright size, before any turning. A turned 30 x 10 region at (50, 0) covers x 50 to 60
        // and y 0 to 30: its top-left corner maps to (60, 0) and its top-right to (60, 30).
        const float w = static_cast<float>(region.width), h = static_cast<float>(region.height);
        const float x = region.rotated ? region.x + (1.f - down) * h : region.x + across * w;
        const float y = region.rotated ? region.y + across * w : region.y + down * h;
        return {x / pageWidth, y / pageHeight};
    }
};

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
    files_ = SkeletonFiles::load(skeletonFile, atlasFile);
    if (!files_) return false;
    const std::shared_ptr<const SkeletonData>& data = files_->data();
    scale_ = scale;
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    pose();
    takePose();
    scheduleUpdate();
    return true;
}

// The order matters: tracks write local values, and world transforms are then worked out from
// them. Local values that code has set on unkeyed bones are picked up here too.
void SkeletonAnimation::pose() {
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::update(float dt) {
    // A completion listener may release this node (a balloon removing itself).
    core::RefPtr<SkeletonAnimation> keep(this);
    state_->update(dt);
    pose();
    // A finished one-shot holds its last pose: the page may rest.
    if (takePose()) core::RedrawRequest::request();
}

bool SkeletonAnimation::takePose() {
    Pose now;
    now.values.reserve(pose_.values.size());
    now.attachments.reserve(pose_.attachments.size());
    for (const Bone& bone : skeleton_->bones())
        now.values.insert(now.values.end(),
                          {bone.a, bone.b, bone.c, bone.d, bone.worldX, bone.worldY});
    for (const Slot& slot : skeleton_->slots()) {
        now.values.insert(now.values.end(),
                          {slot.color.r, slot.color.g, slot.color.b, slot.color.a});
        now.attachments.push_back(slot.attachment);
    }
    const bool changed = now.values != pose_.values || now.attachments != pose_.attachments;
    pose_ = std::move(now);
    return changed;
}

void SkeletonAnimation::draw(render::Renderer& renderer, const core::Mat4& transform,
                             std::uint32_t) {
    core::Mat4 modelView = transform * core::Mat4::scaling(scale_, scale_, 1.f);
    const core::Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.f;
    for (const Slot& slot : skeleton_->slots()) {
        const AttachmentData* att = slot.attachment;
        if (!att || att->type == AttachmentData::Type::BoundingBox) continue;
        const AtlasRegion* region = files_->atlas().findRegion(att->path);
        render::Texture2D* texture = files_->page(region->page);
        const PageMapping page{*region, static_cast<float>(texture->getPixelsWide()),
                               static_cast<float>(texture->getPixelsHigh())};
        // Slot colours are kept within 0..1, but tint and opacity multiply in here.
        const float a = std::clamp(slot.color.a * opacity, 0.f, 1.f);
        auto channel = [a](float c, std::uint8_t t) {
            return static_cast<std::uint8_t>(std::clamp(c * t * a, 0.f, 255.f));
        };
        const core::Color4B color{channel(slot.color.r, tint.r), channel(slot.color.g, tint.g),
                                  channel(slot.color.b, tint.b),
                                  static_cast<std::uint8_t>(a * 255.f)};
        const render::BlendFunc blend = texture->getDefaultBlendFunc();
        if (att->type == AttachmentData::Type::Region) {
            skeleton_->worldVertices(slot, vertices_);  // bl, br, tr, tl
            const core::Vec2 uv[4] = {page.uv(0, 1), page.uv(1, 1), page.uv(0, 0), page.uv(1, 0)};
            const core::Vec2* at[4] = {&vertices_[0], &vertices_[1], &vertices_[3], &vertices_[2]};
            render::LocalQuad quad{};
            for (int i = 0; i < 4; ++i)
                quad.x[i] = at[i]->x, quad.y[i] = at[i]->y, quad.u[i] = uv[i].x,
                quad.v[i] = uv[i].y;
            renderer.addQuad(texture, blend, renderer.getDefaultProgram(), quad, modelView, color);
            continue;
        }
        skeleton_->meshWorldVertices(slot, vertices_);
        const std::vector<unsigned short>& triangles = att->triangles;
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            // The batch draws quads as two triangles, (0, 1, 2) and (2, 1, 3): a quad whose
            // last corner repeats the third draws exactly one triangle.
            render::LocalQuad quad{};
            for (int i = 0; i < 4; ++i) {
                const unsigned short v = triangles[t + std::min(i, 2)];
                const core::Vec2 uv = page.uv(att->uvs[v * 2], att->uvs[v * 2 + 1]);
                quad.x[i] = vertices_[v].x, quad.y[i] = vertices_[v].y;
                quad.u[i] = uv.x, quad.v[i] = uv.y;
            }
            renderer.addQuad(texture, blend, renderer.getDefaultProgram(), quad, modelView, color);
        }
    }
}

}  // namespace engine::skeleton

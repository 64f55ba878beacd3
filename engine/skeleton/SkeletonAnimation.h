// A skeleton on the scene graph: loads a JSON skeleton and its text atlas, advances its
// tracks by dt x time scale every frame while on stage (pausing with the node and the
// director), and draws its region and mesh attachments with the atlas pictures. The skeleton's
// space is the node's space.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonFiles.h"

namespace engine::render {
class Texture2D;
}

namespace engine::skeleton {

class SkeletonAnimation : public scene::Node {
  public:
    // Null, with a log line, when either file is missing or damaged, an attachment has no
    // region in the atlas, or a page picture cannot be loaded.
    static SkeletonAnimation* createWithJsonFile(const std::string& skeletonFile,
                                                 const std::string& atlasFile, float scale = 1.f);
    ~SkeletonAnimation() override;

    Skeleton& getSkeleton() { return *skeleton_; }
    AnimationState& getState() { return *state_; }
    TrackEntry* setAnimation(int track, const std::string& name, bool loop) {
        return state_->setAnimation(track, name, loop);
    }
    void setTimeScale(float scale) { state_->setTimeScale(scale); }
    float getTimeScale() const { return state_->getTimeScale(); }
    Bone* findBone(const std::string& name) { return skeleton_->findBone(name); }
    // The box around the visible attachments, in this node's space.
    core::Rect getSkeletonBounds() const { return skeleton_->bounds(); }

    void update(float dt) override;
    void draw(render::Renderer& renderer, const core::Mat4& transform,
              std::uint32_t flags) override;

  private:
    SkeletonAnimation() = default;
    bool init(const std::string& skeletonFile, const std::string& atlasFile, float scale);
    void pose();
    // Keeps what the skeleton shows now (world transforms, slot colours and attachments);
    // whether it differs from what was kept before.
    bool takePose();

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::shared_ptr<const SkeletonFiles> files_;
    float scale_ = 1.f;
    std::vector<core::Vec2> vertices_;  // reused by every slot drawn
    struct Pose {
        std::vector<float> values;
        std::vector<const AttachmentData*> attachments;
    };
    Pose pose_;
};

}  // namespace engine::skeleton

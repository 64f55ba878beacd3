// One skeleton's current pose: bones with their local and world transforms, slots with their
// colour and attachment. Code may set a bone's local values; animations overwrite only what
// they key, so such a value stays until a timeline keys it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

struct Bone {
    const BoneData* data;
    int parent;
    // Local, relative to the parent; rotation counter-clockwise in degrees, as the files keep it.
    float x, y, rotation, scaleX, scaleY;
    // World: [a b; c d] maps bone space to skeleton space, then (worldX, worldY) is added.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    core::Vec2 localToWorld(core::Vec2 p) const {
        return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY};
    }
};

struct Slot {
    const SlotData* data;
    core::Color4F color;
    const AttachmentData* attachment;  // null when the slot shows nothing
};

class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    Bone* findBone(std::string_view name);
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // Shows the named attachment of the default skin in the slot; an empty name clears it.
    void setAttachment(int slot, std::string_view name);
    void setSlotColor(int slot, const core::Color4F& color) { slots_[slot].color = color; }

    // The attachment's outline in skeleton space: the four corners of a region, every vertex
    // of a bounding box, the hull of a mesh. Empty for an empty slot. The second form fills a
    // buffer the caller keeps, so hit tests need not allocate.
    std::vector<core::Vec2> worldVertices(const Slot& slot) const;
    void worldVertices(const Slot& slot, std::vector<core::Vec2>& out) const;
    // Every vertex of a mesh in skeleton space, hull and inner ones, for drawing its
    // triangles; empty for anything but a mesh.
    void meshWorldVertices(const Slot& slot, std::vector<core::Vec2>& out) const;
    // The box around every visible region and mesh; empty (zero size) when nothing shows.
    core::Rect bounds() const;

  private:
    // The first `values` x, y values of the attachment's vertices, through the slot's bone.
    void boneVertices(const Slot& slot, std::size_t values, std::vector<core::Vec2>& out) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

}  // namespace engine::skeleton

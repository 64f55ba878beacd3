// Posing a skeleton: bone world transforms and the outlines of the pictures in its slots.
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace engine::skeleton {

// Bones and slots point into the shared data, so data_ must be held as long as they are. The
// values given here are placeholders until the setup pose fills them in.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    for (const BoneData& b : data_->bones())
        bones_.push_back(Bone{&b, b.parent, 0, 0, 0, 1, 1});
    for (const SlotData& s : data_->slots())
        slots_.push_back(Slot{&s, s.color, nullptr});
    setToSetupPose();
    // Runs after the local values are set, so outlines and bounds can be asked for straight after
    // construction.
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// Resets local values only; world transforms keep the old pose until updateWorldTransform() runs.
void Skeleton::setBonesToSetupPose() {
    for (Bone& b : bones_) {
        b.x = b.data->x, b.y = b.data->y, b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX, b.scaleY = b.data->scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = slots_[i].data->color;
        setAttachment(static_cast<int>(i), slots_[i].data->attachment);
    }
}

void Skeleton::updateWorldTransform() {
    // Parents precede children in the bone list, so one pass suffices.
    for (Bone& bone : bones_) {
        float r = core::degreesToRadians(bone.rotation);
        // Scale acts before rotation. With rotation 90 and scaleX 2, la is 0 and lc is 2, so the
        // bone's point (1, 0) lands at (0, 2).
        float la = std::cos(r) * bone.scaleX, lb = -std::sin(r) * bone.scaleY;
        float lc = std::sin(r) * bone.scaleX, ld = std::cos(r) * bone.scaleY;
        if (bone.parent < 0) {
            bone.a = la, bone.b = lb, bone.c = lc, bone.d = ld;
            bone.worldX = bone.x, bone.worldY = bone.y;
            continue;
        }
        const Bone& p = bones_[bone.parent];
        // Parent matrix times local matrix, in that order, so the child inherits its parent's turn
        // and scale.
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
        // The child's origin is a point in its parent's space. For an unscaled parent at (10, 0)
        // turned by 90, a child at (5, 0) lands at (10, 5).
        core::Vec2 w = p.localToWorld({bone.x, bone.y});
        bone.worldX = w.x, bone.worldY = w.y;
    }
}

// Null for an unknown name. The pointer goes straight into the bone list, and changes made through
// it show in world space only after updateWorldTransform().
Bone* Skeleton::findBone(std::string_view name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

// `slot` must be a valid index into the slot list.
void Skeleton::setAttachment(int slot, std::string_view name) {
    slots_[slot].attachment = name.empty() ? nullptr : data_->findAttachment(slot, name);
}

std::vector<core::Vec2> Skeleton::worldVertices(const Slot& slot) const {
    std::vector<core::Vec2> out;
    worldVertices(slot, out);
    return out;
}

void Skeleton::worldVertices(const Slot& slot, std::vector<core::Vec2>& out) const {
    out.clear();
    const AttachmentData* att = slot.attachment;
    if (!att) return;
    const Bone& bone = bones_[slot.data->bone];
    if (att->type == AttachmentData::Type::Region) {
        float r = core::degreesToRadians(att->rotation);
        float cr = std::cos(r), sr = std::sin(r);
        // Half sizes, because a region is placed by its centre: width 40 at scaleX 0.5 gives
        // corners 10 to either side. The corners are then turned, moved by the attachment's offset
        // and put through the bone.
        float hw = att->width / 2 * att->scaleX, hh = att->height / 2 * att->scaleY;
        const core::Vec2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        for (core::Vec2 p : corners)
            out.push_back(
                bone.localToWorld({att->x + p.x * cr - p.y * sr, att->y + p.x * sr + p.y * cr}));
        return;
    }
    // hullLength counts single x and y values, not points: a hull of four corners is 8. The hull
    // must therefore come first in the vertex list.
    boneVertices(slot,
                 att->type == AttachmentData::Type::Mesh ? static_cast<std::size_t>(att->hullLength)
                                                         : att->vertices.size(),
                 out);
}

void Skeleton::meshWorldVertices(const Slot& slot, std::vector<core::Vec2>& out) const {
    out.clear();
    if (slot.attachment && slot.attachment->type == AttachmentData::Type::Mesh)
        boneVertices(slot, slot.attachment->vertices.size(), out);
}

// Appends without clearing, and needs a slot with an attachment; both callers see to that first.
void Skeleton::boneVertices(const Slot& slot, std::size_t values,
                            std::vector<core::Vec2>& out) const {
    const std::vector<float>& vertices = slot.attachment->vertices;
    const Bone& bone = bones_[slot.data->bone];
    // Keeps a hull length larger than the list from reading past its end. The loop below also
    // drops a last value that has no partner.
    values = std::min(values, vertices.size());
    for (std::size_t i = 0; i + 1 < values; i += 2)
        out.push_back(bone.localToWorld({vertices[i], vertices[i + 1]}));
}

core::Rect Skeleton::bounds() const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Slot& slot : slots_) {
        if (!slot.attachment || slot.attachment->type == AttachmentData::Type::BoundingBox)
            continue;
        for (core::Vec2 p : worldVertices(slot)) {
            if (!any) {
                // The first point sets the box. Starting from zero would pull in the origin, and a
                // figure spanning 100 to 150 would be reported as 0 to 150.
                x0 = x1 = p.x, y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    return any ? core::Rect(x0, y0, x1 - x0, y1 - y0) : core::Rect();
}

}  // namespace engine::skeleton

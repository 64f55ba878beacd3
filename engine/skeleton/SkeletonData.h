// The set-up pose and animations of a skeleton, read from the JSON skeleton format: bones,
// slots, the default skin's region, bounding-box and mesh attachments, and animations with
// bone rotate/translate/scale and slot colour/attachment timelines. Immutable once loaded;
// many skeletons share one.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine::skeleton {

struct BoneData {
    std::string name;
    int parent = -1;  // index into bones, parents come first
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    core::Color4F color;
    std::string attachment;  // set-up attachment, empty for none
};

struct AttachmentData {
    enum class Type { Region, BoundingBox, Mesh };
    Type type = Type::Region;
    std::string name;
    std::string path;  // atlas region name, defaults to the attachment name
    // Region: placement in the bone's space.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    // Bounding box and mesh: x, y pairs in the bone's space (unweighted meshes only).
    std::vector<float> vertices;
    // Mesh: texture coordinates (pairs, 0..1 over the region), triangle indices and the
    // number of hull vertex values (twice the hull's vertex count).
    std::vector<float> uvs;
    std::vector<unsigned short> triangles;
    int hullLength = 0;
};

// How a keyframe eases into the next one.
struct Curve {
    enum class Type { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    // Maps the linear progress 0..1 between two keys to the eased one.
    float apply(float t) const;
};

struct Keyframe {
    float time = 0;
    float values[4] = {0, 0, 0, 0};  // angle | x, y | r, g, b, a
    std::string name;                // attachment keys; empty means none
    Curve curve;
};

struct Timeline {
    enum class Type { Rotate, Translate, Scale, Color, Attachment };
    Type type;
    int index;  // bone or slot
    std::vector<Keyframe> keys;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
};

class SkeletonData {
  public:
    // Null, with a log line naming what is wrong, for text that is not a usable skeleton.
    // What can be left out is, with a log line each: timelines the game does not play,
    // triangles naming missing vertices; numbers, colours and hulls out of range are brought
    // into range.
    static std::shared_ptr<const SkeletonData> parse(std::string_view json,
                                                     std::string_view source);

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const AttachmentData* findAttachment(int slot, std::string_view name) const;
    const std::map<std::string, AttachmentData, std::less<>>& attachmentsOf(int slot) const {
        return skin_[slot];
    }
    const Animation* findAnimation(std::string_view name) const;
    const std::map<std::string, Animation, std::less<>>& animations() const { return animations_; }

  private:
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    // The default skin: per slot, attachments by name.
    std::vector<std::map<std::string, AttachmentData, std::less<>>> skin_;
    std::map<std::string, Animation, std::less<>> animations_;

    friend class SkeletonJsonReader;
};

}  // namespace engine::skeleton

/*
 * Turns JSON text into an immutable skeleton that is shared by pointer, and answers name lookups
 * on it. Parsing runs in one pass through a short-lived reader that fills the data object
 * directly: bones first, then slots, the default skin and the animations, because each stage
 * resolves names to indices in what was read before. Trouble is handled in two ways. Damage throws
 * and surfaces as one error line and a null result, while values out of range and unsupported
 * timelines are mended or skipped with a warning. The easing function at the top works on the
 * curves stored with the keys.
 */
#include "engine/skeleton/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine::skeleton {

using nlohmann::json;

namespace {

constexpr const char* kTag = "skeleton";
// Coordinates, angles and scales beyond this are damage, not art.
constexpr double kLargestNumber = 1e6;
// Key times closer to 0 than this are read as 0: a microsecond is no animation.
constexpr double kShortestKeyTime = 1e-6;

}  // namespace

// Expects t in 0..1. A stepped curve returns 0 throughout, so the earlier key holds until the next
// one takes over. A bezier result is not clamped: control heights outside 0..1 can carry it past
// either end.
float Curve::apply(float t) const {
    switch (type) {
        case Type::Linear:
            return t;
        case Type::Stepped:
            return 0.f;
        case Type::Bezier:
            break;
    }
    // Find the curve parameter whose x is t by bisection, then read its y. The x of a
    // cubic bezier with control points inside 0..1 is monotonic.
    auto coord = [](float p1, float p2, float s) {
        // The bezier runs from (0,0) to (1,1), so the first term vanishes and the last has weight
        // 1. The same formula serves x and y.
        float u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    // Worked example: with both control points at (0, 1), x is s cubed. For t = 0.125 the search
    // closes in on s = 0.5, and the y there is 0.375 + 0.375 + 0.125 = 0.875.
    float lo = 0, hi = 1, s = t;
    // Thirty halvings narrow the interval to about 1e-9, finer than a float can resolve near 1, so
    // the loop needs no tolerance test and has a fixed cost.
    for (int i = 0; i < 30; ++i) {
        s = (lo + hi) / 2;
        if (coord(cx1, cx2, s) < t)
            lo = s;
        else
            hi = s;
    }
    return coord(cy1, cy2, s);
}

// Fills one SkeletonData during a single parse. It is a friend of that class, so it writes the
// private containers directly. A throw from one of its methods abandons the whole skeleton, and
// parse() then drops the half-filled object.
class SkeletonJsonReader {
  public:
    SkeletonJsonReader(SkeletonData& data, std::string_view source) : d_(data), source_(source) {}

    // The order of the sections here is fixed by the code, not by the file: slots look up bones,
    // skins look up slots, and animations look up both. Bones are required, the other sections are
    // optional.
    void read(const json& root) {
        for (const json& b : root.at("bones"))
            readBone(b);
        if (d_.bones_.empty()) throw std::runtime_error("no bones");
        if (root.contains("slots"))
            for (const json& s : root.at("slots"))
                readSlot(s);
        // Gives each slot an attachment map, even when the file has no skins. readSkin() indexes
        // this vector by slot number, so the resize has to come after the slots and before the
        // skins.
        d_.skin_.resize(d_.slots_.size());
        if (root.contains("skins")) readSkins(root.at("skins"));
        if (root.contains("animations"))
            for (auto& [name, a] : root.at("animations").items())
                readAnimation(name, a);
    }

  private:
    // One log line per kind of trouble and file, however often the file repeats it.
    void warn(core::LogCode code, const std::string& what) {
        // The message text is the key: a fixed text is logged once per file, while a text that
        // holds a mesh or animation name is logged once for each such name.
        if (warned_.insert(what).second)
            core::logWarning(code, kTag, std::string(source_) + ": " + what);
    }

    // A finite number within the sane range; anything else is clamped into it (NaN to the
    // fallback). Not a number at all is damage: the JSON library throws.
    float number(const json& value, float fallback = 0.f) {
        // Read as double so that the range test happens before narrowing. For example, 5e7 becomes
        // 1e6 and -5e7 becomes -1e6, each with the warning.
        double v = value.get<double>();
        if (std::isnan(v)) v = fallback;
        if (!(std::abs(v) <= kLargestNumber)) {
            v = std::clamp(v, -kLargestNumber, kLargestNumber);
            warn(core::LogCode::SkeletonValueClamped, "numbers beyond 1e6 clamped");
        }
        return static_cast<float>(v);
    }
    // An absent key gives the fallback as it is. A key that is present but not numeric still
    // throws.
    float number(const json& object, const char* key, float fallback) {
        auto it = object.find(key);
        return it == object.end() ? fallback : number(*it, fallback);
    }
    std::vector<float> numbers(const json& array) {
        std::vector<float> out;
        out.reserve(array.size());
        for (const json& v : array)
            out.push_back(number(v));
        return out;
    }

    // A key without "time" sits at 0, so the first key of a timeline may omit it. A time of 5e-7
    // or -0.2 also becomes 0, with a warning.
    float keyTime(const json& key) {
        float t = number(key, "time", 0.f);
        if (t < 0.f || (t > 0.f && t < kShortestKeyTime)) {
            warn(core::LogCode::SkeletonValueClamped,
                 "negative or sub-microsecond key times read as 0");
            t = 0.f;
        }
        return t;
    }

    // "rrggbb" or "rrggbbaa" in hex; anything else shows white.
    core::Color4F color(const std::string& hex) {
        // Checking length and digits first means the conversion below cannot fail. The lambda
        // takes unsigned char because isxdigit is undefined for negative char values.
        const bool wellFormed =
            (hex.size() == 6 || hex.size() == 8) &&
            std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); });
        if (!wellFormed) {
            warn(core::LogCode::SkeletonValueClamped, "colour \"" + hex + "\" read as white");
            return {1.f, 1.f, 1.f, 1.f};
        }
        // Reads two digits at offset i. With six digits, offset 6 is past the end and alpha
        // becomes 1: "ff8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
        auto channel = [&](std::size_t i) {
            if (i >= hex.size()) return 1.f;
            unsigned value = 0;
            std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
            return static_cast<float>(value) / 255.f;
        };
        return {channel(0), channel(2), channel(4), channel(6)};
    }

    // Keys may carry "curve": "stepped", [cx1, cy1, cx2, cy2], or cx1 with c2..c4 beside it.
    Curve curve(const json& key) {
        Curve c;
        auto it = key.find("curve");
        if (it == key.end()) return c;
        if (it->is_string()) {
            if (it->get<std::string>() == "stepped") c.type = Curve::Type::Stepped;
        } else if (it->is_array() && it->size() >= 4) {
            c.type = Curve::Type::Bezier;
            c.cx1 = number((*it)[0]), c.cy1 = number((*it)[1]);
            c.cx2 = number((*it)[2]), c.cy2 = number((*it)[3]);
        } else if (it->is_number()) {
            c.type = Curve::Type::Bezier;
            c.cx1 = number(*it);
            c.cy1 = number(key, "c2", 0.f);
            c.cx2 = number(key, "c3", 1.f);
            c.cy2 = number(key, "c4", 1.f);
        }
        return c;
    }

    // Turns a missing name into an exception, so an index stored in the data refers to an existing
    // bone. slotIndex() does the same for slots.
    int boneIndex(const std::string& name) const {
        int i = d_.findBone(name);
        if (i < 0) throw std::runtime_error("unknown bone " + name);
        return i;
    }
    int slotIndex(const std::string& name) const {
        int i = d_.findSlot(name);
        if (i < 0) throw std::runtime_error("unknown slot " + name);
        return i;
    }

    void readBone(const json& b) {
        BoneData bone;
        bone.name = b.at("name").get<std::string>();
        // Only bones already read can be found, so a parent listed after its child fails the load.
        // This keeps the rule that parents come first, with -1 left for a bone without a parent.
        if (b.contains("parent")) bone.parent = boneIndex(b.at("parent").get<std::string>());
        bone.x = number(b, "x", 0.f);
        bone.y = number(b, "y", 0.f);
        bone.rotation = number(b, "rotation", 0.f);
        bone.scaleX = number(b, "scaleX", 1.f);
        bone.scaleY = number(b, "scaleY", 1.f);
        bone.length = number(b, "length", 0.f);
        d_.bones_.push_back(std::move(bone));
    }

    void readSlot(const json& s) {
        SlotData slot;
        slot.name = s.at("name").get<std::string>();
        slot.bone = boneIndex(s.at("bone").get<std::string>());
        if (s.contains("color")) slot.color = color(s.at("color").get<std::string>());
        // A null or otherwise non-string attachment leaves the name empty, which means the slot
        // starts with none.
        if (s.contains("attachment") && s.at("attachment").is_string())
            slot.attachment = s.at("attachment").get<std::string>();
        d_.slots_.push_back(std::move(slot));
    }

    // Two layouts exist: {"default": {slot: {...}}} and [{"name": "default", "attachments":
    // {...}}].
    void readSkins(const json& skins) {
        // In the object layout the skin maps slots directly; in the array layout the slots sit
        // under "attachments". Skins with other names are ignored in both.
        if (skins.is_object()) {
            if (skins.contains("default")) readSkin(skins.at("default"));
            return;
        }
        for (const json& skin : skins)
            if (skin.value("name", "") == "default" && skin.contains("attachments"))
                readSkin(skin.at("attachments"));
    }

    void readSkin(const json& slots) {
        for (auto& [slotName, attachments] : slots.items()) {
            int slot = slotIndex(slotName);
            // The map key is the name used in the skin, which findAttachment() looks up; the
            // attachment's own "name" may differ. If two skin entries called "default" define the
            // same key for a slot, emplace keeps the first.
            for (auto& [name, a] : attachments.items())
                d_.skin_[slot].emplace(name, readAttachment(name, a));
        }
    }

    AttachmentData readAttachment(const std::string& name, const json& a) {
        AttachmentData att;
        // The defaults chain: key "head" with name "head-a" and no path gives the path "head-a",
        // and with neither field both become "head".
        att.name = a.value("name", name);
        att.path = a.value("path", att.name);
        std::string type = a.value("type", "region");
        if (type == "boundingbox") {
            att.type = AttachmentData::Type::BoundingBox;
            att.vertices = numbers(a.at("vertices"));
        } else if (type == "mesh") {
            att.type = AttachmentData::Type::Mesh;
            att.vertices = numbers(a.at("vertices"));
            att.uvs = numbers(a.at("uvs"));
            // An unweighted mesh has one x, y pair for each u, v pair, so the two arrays must be
            // equally long. Weighted meshes pack bone data into the vertices, which normally makes
            // that array longer.
            if (att.vertices.size() != att.uvs.size())
                throw std::runtime_error("weighted or damaged mesh " + name);
            readMeshShape(name, a, att);
        } else if (type == "region") {
            att.x = number(a, "x", 0.f);
            att.y = number(a, "y", 0.f);
            att.rotation = number(a, "rotation", 0.f);
            att.scaleX = number(a, "scaleX", 1.f);
            att.scaleY = number(a, "scaleY", 1.f);
            // Width and height have no default: a region without them fails the load, unlike one
            // without a position or scale.
            att.width = number(a.at("width"));
            att.height = number(a.at("height"));
        } else {
            throw std::runtime_error("unsupported attachment type " + type);
        }
        return att;
    }

    // The hull and the triangles name vertices: a hull longer than the mesh is cut to the
    // whole mesh, a triangle naming a vertex the mesh lacks (or cut short) is left out.
    void readMeshShape(const std::string& name, const json& a, AttachmentData& att) {
        // Counts are in vertices here, whereas hullLength counts floats. With 4 vertices, a hull
        // of 3 is stored as 6, and a hull of 6 is cut to 4 and stored as 8.
        const std::size_t vertexCount = att.vertices.size() / 2;
        double hull = static_cast<double>(vertexCount);
        if (a.contains("hull")) {
            const double given = a.at("hull").get<double>();
            if (given >= 0 && given <= hull && given == std::floor(given))
                hull = given;
            else
                warn(core::LogCode::SkeletonValueClamped,
                     "mesh " + name + ": hull cut to the mesh's " + std::to_string(vertexCount) +
                         " vertices");
        }
        att.hullLength = static_cast<int>(hull) * 2;
        const json& triangles = a.at("triangles");
        bool dropped = triangles.size() % 3 != 0;
        // Writing the test as t + 2 < size avoids an unsigned wrap on an empty array and leaves
        // out an incomplete last group.
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            unsigned short corner[3];
            bool usable = true;
            for (std::size_t i = 0; i < 3; ++i) {
                // Read as double so that negative and fractional indices are seen before the cast.
                // With 4 vertices, [0,1,2, 2,3,9] keeps the first triangle and drops the second,
                // since 9 names no vertex.
                const double index = triangles[t + i].get<double>();
                usable = usable && index >= 0 && index < static_cast<double>(vertexCount) &&
                         index == std::floor(index);
                corner[i] = usable ? static_cast<unsigned short>(index) : 0;
            }
            if (usable)
                att.triangles.insert(att.triangles.end(), corner, corner + 3);
            else
                dropped = true;
        }
        if (dropped)
            warn(core::LogCode::SkeletonValueClamped,
                 "mesh " + name + ": triangles not naming three of its vertices left out");
    }

    void readAnimation(const std::string& name, const json& a) {
        Animation anim;
        anim.name = name;
        for (auto& [section, content] : a.items()) {
            if (section == "bones") {
                // The bone name is resolved before the kind is examined, so an unknown bone fails
                // the load even if its timeline would have been skipped. The slot branch works the
                // same way.
                for (auto& [bone, timelines] : content.items())
                    for (auto& [kind, keys] : timelines.items())
                        addTimeline(anim, boneTimeline(boneIndex(bone), kind, keys));
            } else if (section == "slots") {
                for (auto& [slot, timelines] : content.items())
                    for (auto& [kind, keys] : timelines.items())
                        addTimeline(anim, slotTimeline(slotIndex(slot), kind, keys));
            } else {
                warn(core::LogCode::SkeletonPartSkipped,
                     "animation " + name + ": " + section + " timelines skipped");
            }
        }
        // The duration is the latest key time across the timelines that were kept; skipped ones do
        // not lengthen the animation. Without keys it stays 0.
        for (const Timeline& t : anim.timelines)
            for (const Keyframe& k : t.keys)
                anim.duration = std::max(anim.duration, k.time);
        d_.animations_.emplace(name, std::move(anim));
    }

    // Takes the empty result that the two timeline readers return for a kind they skip, so the
    // callers need no test of their own.
    static void addTimeline(Animation& anim, std::optional<Timeline> timeline) {
        if (timeline) anim.timelines.push_back(std::move(*timeline));
    }

    std::optional<Timeline> boneTimeline(int bone, const std::string& kind, const json& keys) {
        Timeline t{Timeline::Type::Rotate, bone, {}};
        if (kind == "translate") {
            t.type = Timeline::Type::Translate;
        } else if (kind == "scale") {
            t.type = Timeline::Type::Scale;
        } else if (kind != "rotate") {
            warn(core::LogCode::SkeletonPartSkipped, "bone timeline " + kind + " skipped");
            return std::nullopt;
        }
        // Scale components left out of a key read as 1, translate components as 0: a scale key
        // with only "x": 2 becomes (2, 1).
        float defaultValue = t.type == Timeline::Type::Scale ? 1.f : 0.f;
        for (const json& k : keys) {
            Keyframe key;
            key.time = keyTime(k);
            key.curve = curve(k);
            // A rotate key may spell its angle as "angle" or "value"; "angle" wins when both are
            // present, and with neither the angle is 0.
            if (t.type == Timeline::Type::Rotate) {
                key.values[0] =
                    k.contains("angle") ? number(k.at("angle")) : number(k, "value", 0.f);
            } else {
                key.values[0] = number(k, "x", defaultValue);
                key.values[1] = number(k, "y", defaultValue);
            }
            t.keys.push_back(std::move(key));
        }
        return t;
    }

    std::optional<Timeline> slotTimeline(int slot, const std::string& kind, const json& keys) {
        Timeline t{Timeline::Type::Attachment, slot, {}};
        if (kind == "color" || kind == "rgba") {
            t.type = Timeline::Type::Color;
        } else if (kind != "attachment") {
            warn(core::LogCode::SkeletonPartSkipped, "slot timeline " + kind + " skipped");
            return std::nullopt;
        }
        for (const json& k : keys) {
            Keyframe key;
            key.time = keyTime(k);
            key.curve = curve(k);
            if (t.type == Timeline::Type::Color) {
                // "color" takes precedence over "rgba", and a key with neither is opaque white.
                core::Color4F c = color(k.value("color", k.value("rgba", "ffffffff")));
                key.values[0] = c.r, key.values[1] = c.g, key.values[2] = c.b, key.values[3] = c.a;
                // With both control heights within 0..1 the eased progress cannot leave that
                // range, so only curves with a height outside it are reported. The curve is stored
                // as read.
                if (key.curve.type == Curve::Type::Bezier &&
                    (key.curve.cy1 < 0 || key.curve.cy1 > 1 || key.curve.cy2 < 0 ||
                     key.curve.cy2 > 1))
                    warn(core::LogCode::SkeletonValueClamped,
                         "colour curves overshooting 0..1 are held within it");
            } else if (k.contains("name") && k.at("name").is_string()) {
                key.name = k.at("name").get<std::string>();
            }
            t.keys.push_back(std::move(key));
        }
        return t;
    }

    // Both this reference and the source view below are borrowed from parse(), so a reader must
    // not outlive that call.
    SkeletonData& d_;
    std::string_view source_;
    std::set<std::string> warned_;
};

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view text,
                                                        std::string_view source) {
    // The last argument turns off exceptions for syntax errors: bad text yields a discarded value,
    // tested next. A root that is an array or a plain value is refused by the same branch.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        core::logError(core::LogCode::SkeletonInvalid, kTag, std::string(source) + ": not JSON");
        return nullptr;
    }
    // Mutable only inside this function; callers receive it as a pointer to const, which is what
    // lets several skeletons share it.
    auto data = std::make_shared<SkeletonData>();
    try {
        SkeletonJsonReader(*data, source).read(root);
    } catch (const std::exception& e) {
        // The JSON library reports shape errors by throwing; they end here as a log line.
        core::logError(core::LogCode::SkeletonInvalid, kTag, std::string(source) + ": " + e.what());
        return nullptr;
    }
    return data;
}

// A linear search in which the first of several equal names wins. Returns -1 when nothing matches.
int SkeletonData::findBone(std::string_view name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Accepts an out-of-range slot, including the -1 from findSlot(), and returns null for it. The
// pointer refers into this object and lasts only as long as it does.
const AttachmentData* SkeletonData::findAttachment(int slot, std::string_view name) const {
    if (slot < 0 || slot >= static_cast<int>(skin_.size())) return nullptr;
    auto it = skin_[slot].find(name);
    return it == skin_[slot].end() ? nullptr : &it->second;
}

// Null when the name is unknown. As with attachments, the result points into this object, so the
// caller must keep the skeleton data alive while using it.
const Animation* SkeletonData::findAnimation(std::string_view name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

}  // namespace engine::skeleton

#include "engine/skeleton/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine::skeleton {

using nlohmann::json;

namespace {

constexpr const char* kTag = "skeleton";

core::Color4F parseColor(const std::string& hex) {
    auto channel = [&](std::size_t i) {
        if (hex.size() < i + 2) return 1.f;
        return static_cast<float>(std::stoul(hex.substr(i, 2), nullptr, 16)) / 255.f;
    };
    return {channel(0), channel(2), channel(4), channel(6)};
}

// Keys may carry "curve": "stepped", [cx1, cy1, cx2, cy2], or cx1 with c2..c4 beside it.
Curve parseCurve(const json& key) {
    Curve c;
    auto it = key.find("curve");
    if (it == key.end()) return c;
    if (it->is_string()) {
        if (it->get<std::string>() == "stepped") c.type = Curve::Type::Stepped;
    } else if (it->is_array() && it->size() >= 4) {
        c.type = Curve::Type::Bezier;
        c.cx1 = (*it)[0], c.cy1 = (*it)[1], c.cx2 = (*it)[2], c.cy2 = (*it)[3];
    } else if (it->is_number()) {
        c.type = Curve::Type::Bezier;
        c.cx1 = it->get<float>();
        c.cy1 = key.value("c2", 0.f);
        c.cx2 = key.value("c3", 1.f);
        c.cy2 = key.value("c4", 1.f);
    }
    return c;
}

}  // namespace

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
        float u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    float lo = 0, hi = 1, s = t;
    for (int i = 0; i < 30; ++i) {
        s = (lo + hi) / 2;
        if (coord(cx1, cx2, s) < t)
            lo = s;
        else
            hi = s;
    }
    return coord(cy1, cy2, s);
}

class SkeletonJsonReader {
  public:
    explicit SkeletonJsonReader(SkeletonData& data) : d_(data) {}

    void read(const json& root) {
        for (const json& b : root.at("bones"))
            readBone(b);
        if (d_.bones_.empty()) throw std::runtime_error("no bones");
        if (root.contains("slots"))
            for (const json& s : root.at("slots"))
                readSlot(s);
        d_.skin_.resize(d_.slots_.size());
        if (root.contains("skins")) readSkins(root.at("skins"));
        if (root.contains("animations"))
            for (auto& [name, a] : root.at("animations").items())
                readAnimation(name, a);
    }

  private:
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
        if (b.contains("parent")) bone.parent = boneIndex(b.at("parent").get<std::string>());
        bone.x = b.value("x", 0.f);
        bone.y = b.value("y", 0.f);
        bone.rotation = b.value("rotation", 0.f);
        bone.scaleX = b.value("scaleX", 1.f);
        bone.scaleY = b.value("scaleY", 1.f);
        bone.length = b.value("length", 0.f);
        d_.bones_.push_back(std::move(bone));
    }

    void readSlot(const json& s) {
        SlotData slot;
        slot.name = s.at("name").get<std::string>();
        slot.bone = boneIndex(s.at("bone").get<std::string>());
        if (s.contains("color")) slot.color = parseColor(s.at("color").get<std::string>());
        if (s.contains("attachment") && s.at("attachment").is_string())
            slot.attachment = s.at("attachment").get<std::string>();
        d_.slots_.push_back(std::move(slot));
    }

    // Two layouts exist: {"default": {slot: {...}}} and [{"name": "default", "attachments":
    // {...}}].
    void readSkins(const json& skins) {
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
            for (auto& [name, a] : attachments.items())
                d_.skin_[slot].emplace(name, readAttachment(name, a));
        }
    }

    AttachmentData readAttachment(const std::string& name, const json& a) {
        AttachmentData att;
        att.name = a.value("name", name);
        att.path = a.value("path", att.name);
        std::string type = a.value("type", "region");
        if (type == "boundingbox") {
            att.type = AttachmentData::Type::BoundingBox;
            att.vertices = a.at("vertices").get<std::vector<float>>();
        } else if (type == "mesh") {
            att.type = AttachmentData::Type::Mesh;
            att.vertices = a.at("vertices").get<std::vector<float>>();
            att.uvs = a.at("uvs").get<std::vector<float>>();
            att.triangles = a.at("triangles").get<std::vector<unsigned short>>();
            att.hullLength = a.value("hull", static_cast<int>(att.vertices.size() / 2)) * 2;
            if (att.vertices.size() != att.uvs.size())
                throw std::runtime_error("weighted or damaged mesh " + name);
        } else if (type == "region") {
            att.x = a.value("x", 0.f);
            att.y = a.value("y", 0.f);
            att.rotation = a.value("rotation", 0.f);
            att.scaleX = a.value("scaleX", 1.f);
            att.scaleY = a.value("scaleY", 1.f);
            att.width = a.at("width").get<float>();
            att.height = a.at("height").get<float>();
        } else {
            throw std::runtime_error("unsupported attachment type " + type);
        }
        return att;
    }

    void readAnimation(const std::string& name, const json& a) {
        Animation anim;
        anim.name = name;
        if (a.contains("bones"))
            for (auto& [bone, timelines] : a.at("bones").items())
                for (auto& [kind, keys] : timelines.items())
                    anim.timelines.push_back(boneTimeline(boneIndex(bone), kind, keys));
        if (a.contains("slots"))
            for (auto& [slot, timelines] : a.at("slots").items())
                for (auto& [kind, keys] : timelines.items())
                    anim.timelines.push_back(slotTimeline(slotIndex(slot), kind, keys));
        for (const Timeline& t : anim.timelines)
            for (const Keyframe& k : t.keys)
                anim.duration = std::max(anim.duration, k.time);
        d_.animations_.emplace(name, std::move(anim));
    }

    static Timeline boneTimeline(int bone, const std::string& kind, const json& keys) {
        Timeline t{Timeline::Type::Rotate, bone, {}};
        if (kind == "translate")
            t.type = Timeline::Type::Translate;
        else if (kind == "scale")
            t.type = Timeline::Type::Scale;
        else if (kind != "rotate")
            throw std::runtime_error("unsupported bone timeline " + kind);
        float defaultValue = t.type == Timeline::Type::Scale ? 1.f : 0.f;
        for (const json& k : keys) {
            Keyframe key;
            key.time = k.value("time", 0.f);
            key.curve = parseCurve(k);
            if (t.type == Timeline::Type::Rotate) {
                key.values[0] =
                    k.contains("angle") ? k.at("angle").get<float>() : k.value("value", 0.f);
            } else {
                key.values[0] = k.value("x", defaultValue);
                key.values[1] = k.value("y", defaultValue);
            }
            t.keys.push_back(std::move(key));
        }
        return t;
    }

    static Timeline slotTimeline(int slot, const std::string& kind, const json& keys) {
        Timeline t{Timeline::Type::Attachment, slot, {}};
        if (kind == "color" || kind == "rgba")
            t.type = Timeline::Type::Color;
        else if (kind != "attachment")
            throw std::runtime_error("unsupported slot timeline " + kind);
        for (const json& k : keys) {
            Keyframe key;
            key.time = k.value("time", 0.f);
            key.curve = parseCurve(k);
            if (t.type == Timeline::Type::Color) {
                core::Color4F c = parseColor(k.value("color", k.value("rgba", "ffffffff")));
                key.values[0] = c.r, key.values[1] = c.g, key.values[2] = c.b, key.values[3] = c.a;
            } else if (k.contains("name") && k.at("name").is_string()) {
                key.name = k.at("name").get<std::string>();
            }
            t.keys.push_back(std::move(key));
        }
        return t;
    }

    SkeletonData& d_;
};

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view text,
                                                        std::string_view source) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        core::logError(core::LogCode::SkeletonInvalid, kTag, std::string(source) + ": not JSON");
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    try {
        SkeletonJsonReader(*data).read(root);
    } catch (const std::exception& e) {
        // The JSON library reports shape errors by throwing; they end here as a log line.
        core::logError(core::LogCode::SkeletonInvalid, kTag, std::string(source) + ": " + e.what());
        return nullptr;
    }
    return data;
}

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

const AttachmentData* SkeletonData::findAttachment(int slot, std::string_view name) const {
    if (slot < 0 || slot >= static_cast<int>(skin_.size())) return nullptr;
    auto it = skin_[slot].find(name);
    return it == skin_[slot].end() ? nullptr : &it->second;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

}  // namespace engine::skeleton

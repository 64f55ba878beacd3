// Sprite frames by name, loaded from the plist sheets our packer writes (frames with their
// rectangle from the atlas's top-left, offset, rotation always false and source size; the
// metadata names the atlas picture, which sits next to the plist). Removing frames only drops
// the cache's references; a sheet is read from its file once, and its frames are made once
// and kept until it is removed, so adding it again (a frame animation on every tap) is a
// lookup. Main thread only.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteSheet.h"

namespace engine::render {

class SpriteFrameCache {
  public:
    static SpriteFrameCache& getInstance();
    static void destroyInstance();

    // False, with a log line, when the sheet or its picture is missing or damaged. Loading a
    // sheet twice is harmless; a frame name already known is replaced.
    bool addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null for an unknown name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The frames of these names from that sheet, which need not be the ones the name lookup
    // above finds: sheets of different characters reuse names ("anim1_1"). One entry a name,
    // null where the sheet is not added or has no such frame.
    std::vector<SpriteFrame*> getSpriteFramesFromSheet(const std::string& plist,
                                                       const std::vector<std::string>& names) const;
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return frames_.size(); }

  private:
    SpriteFrameCache() = default;

    std::unordered_map<std::string, core::RefPtr<SpriteFrame>> frames_;
    // Sheet full path -> the frames it brought, by name.
    std::unordered_map<std::string, std::unordered_map<std::string, core::RefPtr<SpriteFrame>>>
        sheets_;
    // Sheet full path -> the sheet as read, kept for the whole run: a few kilobytes each.
    std::unordered_map<std::string, SpriteSheet> read_;
};

}  // namespace engine::render

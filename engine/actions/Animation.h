// A frame animation: an ordered list of sprite frames (the same frame may come more than
// once) shown one after another, each for the same delay. It holds its frames, so emptying
// the sprite-frame cache afterwards does not disturb it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine::render {
class SpriteFrame;
}

namespace engine::actions {

class Animation : public core::Ref {
  public:
    // Null frames are left out.
    static Animation* create(const std::vector<render::SpriteFrame*>& frames, float delayPerFrame);
    // The frames looked up by name in the sprite-frame cache, in this order. A name the cache
    // does not know is logged and left out.
    static Animation* createWithFrameNames(const std::vector<std::string>& names,
                                           float delayPerFrame);
    // The same, taking the frames of one sheet already added to the cache, so that a frame of
    // the same name from another sheet never slips in.
    static Animation* createWithSheetFrames(const std::string& plist,
                                            const std::vector<std::string>& names,
                                            float delayPerFrame);

    const std::vector<core::RefPtr<render::SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerFrame() const { return delay_; }
    double getDuration() const { return static_cast<double>(delay_) * frames_.size(); }
    // The same frames in the opposite order.
    Animation* reversed() const;

  private:
    Animation(std::vector<core::RefPtr<render::SpriteFrame>> frames, float delay)
        : frames_(std::move(frames)), delay_(delay > 0.f ? delay : 0.f) {}

    std::vector<core::RefPtr<render::SpriteFrame>> frames_;
    float delay_;
};

}  // namespace engine::actions

// Building frame lists from frames or from names in the frame cache.
#include "engine/actions/Animation.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine::actions {

// Builds animations from frame pointers, from cache names or from another animation's frames. The
// last two gather raw pointers and pass them to create(), which drops nulls and wraps the rest in
// RefPtr.
Animation* Animation::create(const std::vector<render::SpriteFrame*>& frames, float delayPerFrame) {
    std::vector<core::RefPtr<render::SpriteFrame>> kept;
    for (render::SpriteFrame* f : frames)
        if (f) kept.emplace_back(f);
    return core::autoreleasedOrNull(new Animation(std::move(kept), delayPerFrame), true);
}

Animation* Animation::createWithFrameNames(const std::vector<std::string>& names,
                                           float delayPerFrame) {
    std::vector<render::SpriteFrame*> frames;
    auto& cache = render::SpriteFrameCache::getInstance();
    for (const std::string& name : names) {
        render::SpriteFrame* f = cache.getSpriteFrameByName(name);
        if (!f)
            core::logWarning(core::LogCode::AssetMissing, "Animation",
                             "no sprite frame named \"" + name + "\"; it is left out");
        // An unknown name is pushed as null and dropped in create(): three names with one unknown
        // give two frames, so the duration is one delay shorter.
        frames.push_back(f);
    }
    return create(frames, delayPerFrame);
}

Animation* Animation::reversed() const {
    std::vector<render::SpriteFrame*> frames;
    // frames_ holds no nulls, so the reversed copy keeps the same frame count and duration.
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
        frames.push_back(it->get());
    return create(frames, delay_);
}

}  // namespace engine::actions

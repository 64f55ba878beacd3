// Building frame lists from frames or from names in the frame cache.
#include "engine/actions/Animation.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine::actions {

// An empty or all-null list still gives an Animation, with no frames and a duration of 0. The
// constructor turns a negative delay into 0.
Animation* Animation::create(const std::vector<render::SpriteFrame*>& frames, float delayPerFrame) {
    std::vector<core::RefPtr<render::SpriteFrame>> kept;
    // Each kept frame gains a reference here, and repeats stay in, since a frame may be shown more
    // than once.
    for (render::SpriteFrame* f : frames)
        if (f) kept.emplace_back(f);
    return core::autoreleasedOrNull(new Animation(std::move(kept), delayPerFrame), true);
}

namespace {

// Names whose frame is missing are logged; Animation::create leaves their nulls out.
Animation* createNamed(const std::vector<std::string>& names,
                       const std::vector<render::SpriteFrame*>& frames, float delayPerFrame) {
    // Names and frames are matched by index, so `frames` must hold an entry, null or not, for
    // every name.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!frames[i])
            core::logWarning(core::LogCode::AssetMissing, "Animation",
                             "no sprite frame named \"" + names[i] + "\"; it is left out");
    // A missing frame shortens the animation: four names at 0.5 s with one unknown last 1.5 s, not
    // 2 s.
    return Animation::create(frames, delayPerFrame);
}

}  // namespace

Animation* Animation::createWithFrameNames(const std::vector<std::string>& names,
                                           float delayPerFrame) {
    auto& cache = render::SpriteFrameCache::getInstance();
    std::vector<render::SpriteFrame*> frames;
    // Nulls are pushed too, which keeps the two lists aligned for createNamed().
    for (const std::string& name : names)
        frames.push_back(cache.getSpriteFrameByName(name));
    return createNamed(names, frames, delayPerFrame);
}

Animation* Animation::createWithSheetFrames(const std::string& plist,
                                            const std::vector<std::string>& names,
                                            float delayPerFrame) {
    return createNamed(
        names, render::SpriteFrameCache::getInstance().getSpriteFramesFromSheet(plist, names),
        delayPerFrame);
}

Animation* Animation::reversed() const {
    // Plain pointers are enough here: frames_ holds the frames until create() takes its own
    // references.
    std::vector<render::SpriteFrame*> frames;
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
        frames.push_back(it->get());
    return create(frames, delay_);
}

}  // namespace engine::actions

// Plays animations on numbered tracks at once, higher tracks winning where two key the same
// property. A non-looping entry holds its last pose and completes once; a looping one
// completes at every loop. Listeners run inside update(), on the caller's (main) thread.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/Skeleton.h"

namespace engine::skeleton {

class TrackEntry {
  public:
    using Listener = std::function<void(TrackEntry*)>;

    const Animation& getAnimation() const { return *animation_; }
    int getTrackIndex() const { return track_; }
    bool getLoop() const { return loop_; }
    float getTrackTime() const { return time_; }
    void setCompleteListener(Listener listener) { onComplete_ = std::move(listener); }

  private:
    friend class AnimationState;
    TrackEntry(const Animation* animation, int track, bool loop)
        : animation_(animation), track_(track), loop_(loop) {}

    const Animation* animation_;
    int track_;
    bool loop_;
    float time_ = 0;
    int completions_ = 0;
    Listener onComplete_;
};

class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

    // Replaces what the track plays. Null for an unknown name: the track is left as it was and
    // nothing will ever complete.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    TrackEntry* getCurrent(int track) const;
    void clearTrack(int track);
    void clearTracks();

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Advances every track by dt x time scale and calls the listeners of entries that
    // completed. A listener may set or clear tracks.
    void update(float dt);
    // Poses the skeleton as the tracks say, lowest track first.
    void apply(Skeleton& skeleton) const;

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    float timeScale_ = 1.f;
};

}  // namespace engine::skeleton

/*
 * Plays animations by moving each track's time forward and later turning that time into bone and
 * slot values. update() only moves times, counts finished runs and calls listeners; apply() only
 * reads times and writes to the Skeleton it is given. Bone values are built from the setup pose,
 * not from the current pose, so applying twice gives the same result and a later track replaces
 * what an earlier one wrote. World transforms are not touched here, so the caller runs
 * Skeleton::updateWorldTransform() after apply().
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace engine::skeleton {

namespace {

// Below the largest 32-bit int, so the cast in update() is defined. An entry that reaches this
// count completes no more.
constexpr double kMostCompletions = 1e9;

// The keyframe pair around `time` and the eased progress between them.
struct KeyPosition {
    const Keyframe* from;
    const Keyframe* to;
    float t;
};

// Needs at least one key, keys in rising time order, and a time not before the first key;
// applyTimeline() checks the first and last of these. With keys at 0, 1 and 2, time 1.5 gives the
// pair (1, 2) and 0.5 before easing. A time exactly on a key starts from that key.
KeyPosition locate(const std::vector<Keyframe>& keys, float time) {
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time < keys[i].time) {
            const Keyframe& a = keys[i - 1];
            float span = keys[i].time - a.time;
            float linear = span > 0 ? (time - a.time) / span : 1.f;
            return {&a, &keys[i], a.curve.apply(linear)};
        }
    }
    // Past the last key both ends are the same key, so interpolation holds its value. A single-key
    // timeline also ends up here.
    return {&keys.back(), &keys.back(), 0.f};
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Rotations take the short way round between two keys.
float lerpAngle(float a, float b, float t) {
    // The remainder lies within -180..180. From 350 to 10 the raw difference is -340 and becomes
    // 20, so the bone turns through 360 to 370 instead of going back.
    float diff = std::remainder(b - a, 360.f);
    return a + diff * t;
}

// Before its first key a timeline leaves the pose alone, as it would leave an unkeyed one.
void applyTimeline(const Timeline& tl, float time, Skeleton& skeleton) {
    if (tl.keys.empty() || time < tl.keys.front().time) return;
    KeyPosition k = locate(tl.keys, time);
    switch (tl.type) {
        case Timeline::Type::Rotate: {
            Bone& bone = skeleton.bones()[tl.index];
            // Rotation keys are offsets from the setup pose: setup 30 with a keyed 15 gives 45,
            // however often it is applied.
            bone.rotation =
                bone.data->rotation + lerpAngle(k.from->values[0], k.to->values[0], k.t);
            break;
        }
        case Timeline::Type::Translate: {
            Bone& bone = skeleton.bones()[tl.index];
            bone.x = bone.data->x + lerp(k.from->values[0], k.to->values[0], k.t);
            bone.y = bone.data->y + lerp(k.from->values[1], k.to->values[1], k.t);
            break;
        }
        case Timeline::Type::Scale: {
            Bone& bone = skeleton.bones()[tl.index];
            // Scale keys are factors, not offsets: setup 2 with a keyed 0.5 gives 1, and a key of
            // 1 keeps the setup scale.
            bone.scaleX = bone.data->scaleX * lerp(k.from->values[0], k.to->values[0], k.t);
            bone.scaleY = bone.data->scaleY * lerp(k.from->values[1], k.to->values[1], k.t);
            break;
        }
        case Timeline::Type::Color: {
            const float* a = k.from->values;
            const float* b = k.to->values;
            // An eased key may overshoot; a colour cannot.
            auto channel = [&](int i) { return std::clamp(lerp(a[i], b[i], k.t), 0.f, 1.f); };
            skeleton.setSlotColor(tl.index, {channel(0), channel(1), channel(2), channel(3)});
            break;
        }
        case Timeline::Type::Attachment:
            // Names cannot blend, so the earlier key's attachment stays until the next key's time.
            // An empty name clears the slot.
            skeleton.setAttachment(tl.index, k.from->name);
            break;
    }
}

}  // namespace

TrackEntry* AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    const Animation* animation = data_->findAnimation(name);
    if (!animation || track < 0) return nullptr;
    // Starting track 3 on an empty list leaves tracks 0 to 2 null, which is why the other methods
    // test entries before using them.
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
    // A new entry starts at time 0 with no completions and no listener. The track owns it, so the
    // returned pointer must not be kept past the next change to this track.
    tracks_[track].reset(new TrackEntry(animation, track, loop));
    return tracks_[track].get();
}

TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[track].get();
}

void AnimationState::clearTrack(int track) {
    if (track >= 0 && track < static_cast<int>(tracks_.size())) tracks_[track].reset();
}

void AnimationState::clearTracks() {
    tracks_.clear();
}

void AnimationState::update(float dt) {
    // Collect first, call after: a listener may replace tracks while we walk them.
    std::vector<std::shared_ptr<TrackEntry>> completed;
    for (const auto& entry : tracks_) {
        if (!entry) continue;
        entry->time_ += dt * timeScale_;
        // A zero-length animation counts as one run, so it completes at its first update and, even
        // when looping, not again.
        const double duration = entry->animation_->duration;
        // In double and capped: a very short loop must not overflow the count.
        const double loops = duration > 0 ? entry->time_ / duration : 1.0;
        int completions = static_cast<int>(std::min(loops, kMostCompletions));
        if (!entry->loop_) completions = std::min(completions, 1);
        // Counts are compared, so a step from 0.9 to 3.2 loops adds the entry to the list once.
        if (completions > entry->completions_) {
            entry->completions_ = completions;
            completed.push_back(entry);
        }
    }
    // The copied shared pointers keep an entry alive when a listener clears or replaces its track.
    // Its own listener still runs in this round.
    for (const auto& entry : completed)
        if (entry->onComplete_) entry->onComplete_(entry.get());
}

void AnimationState::apply(Skeleton& skeleton) const {
    for (const auto& entry : tracks_) {
        if (!entry) continue;
        float duration = entry->animation_->duration;
        float time = entry->time_;
        // A looping 2 second animation at time 5 is posed at 1. A zero-length loop takes the
        // clamping branch, since fmod by zero gives NaN.
        if (entry->loop_ && duration > 0)
            time = std::fmod(time, duration);
        else if (time > duration)
            time = duration;
        for (const Timeline& tl : entry->animation_->timelines)
            applyTimeline(tl, time, skeleton);
    }
}

}  // namespace engine::skeleton

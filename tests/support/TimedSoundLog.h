// Every sound the real mixer starts or stops, with its file and the manual clock's time, for
// tests that check what a player hears and when.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioObserver.h"
#include "engine/core/Clock.h"

namespace tests {

struct Sound {
    std::string file;
    double at;
    int id = -1;
    engine::audio::StopReason reason = engine::audio::StopReason::Stopped;
};

class TimedSoundLog : public engine::audio::AudioObserver {
  public:
    explicit TimedSoundLog(const engine::core::ManualClock& clock) : clock_(clock) {}
    void onStart(int id, const std::string& file, bool, float) override {
        started.push_back({file, clock_.now(), id});
    }
    void onStop(int id, const std::string& file, engine::audio::StopReason reason) override {
        stopped.push_back({file, clock_.now(), id, reason});
    }

    // The stop of the sound started as `id`, or null while it still plays.
    const Sound* stopOf(int id) const {
        auto it = std::find_if(stopped.begin(), stopped.end(),
                               [&](const Sound& s) { return s.id == id; });
        return it == stopped.end() ? nullptr : &*it;
    }

    std::vector<Sound> startedLike(const std::string& prefix) const {
        std::vector<Sound> out;
        for (const Sound& s : started)
            if (s.file.starts_with(prefix)) out.push_back(s);
        return out;
    }
    std::size_t count(const std::string& file) const {
        return static_cast<std::size_t>(std::count_if(
            started.begin(), started.end(), [&](const Sound& s) { return s.file == file; }));
    }

    std::vector<Sound> started, stopped;

  private:
    const engine::core::ManualClock& clock_;
};

}  // namespace tests

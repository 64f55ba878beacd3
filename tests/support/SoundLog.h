// Every sound the real mixer starts, by file name, for tests that hear what the game plays.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioObserver.h"

namespace tests {

class SoundLog : public engine::audio::AudioObserver {
  public:
    void onStart(int, const std::string& file, bool, float) override { started.push_back(file); }
    void onStop(int, const std::string&, engine::audio::StopReason) override {}

    std::size_t count(const std::string& file) const {
        return static_cast<std::size_t>(std::count(started.begin(), started.end(), file));
    }
    void clear() { started.clear(); }

    std::vector<std::string> started;
};

}  // namespace tests

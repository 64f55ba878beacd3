// What the headless benchmark programs share: the --frames option, a 1280x800 offscreen window
// with the real renderer, the director on a manual clock, and the rule that a run which logged
// any warning or error fails.
#pragma once

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace bench {

// CPU time of this thread in milliseconds: a busy machine taking the processor away from the
// work measured does not count against it.
inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

class BenchRun {
  public:
    explicit BenchRun(const char* name) : name_(name) {
        engine::core::setLogSink([this](const engine::core::LogRecord& record) {
            if (record.level == engine::core::LogLevel::Warning ||
                record.level == engine::core::LogLevel::Error)
                ++problems_;
        });
        window_ = engine::platform::Window::create(
            {.size = {1280, 800}, .headless = true, .vsync = false});
        if (!window_) return;
        renderer_ = engine::render::Renderer::create(window_->getSize());
        auto& director = engine::scene::Director::getInstance();
        director.setClock(&clock_);
        director.setWinSize(window_->getSize());
        director.setRenderer(renderer_.get());
    }
    ~BenchRun() { tearDown(); }
    BenchRun(const BenchRun&) = delete;
    BenchRun& operator=(const BenchRun&) = delete;

    // The frame count from `--frames N` (at least 1), or nullopt after printing the usage.
    static std::optional<long> frames(int argc, char** argv, const char* name, long fallback) {
        auto values = options(argc, argv, name, {{"--frames", fallback}});
        if (!values) return std::nullopt;
        long frames = values->at("--frames");
        return frames < 1 ? 1 : frames;
    }

    // Numeric options `--NAME N`, each with its default; nullopt after printing the usage when
    // anything else is given.
    static std::optional<std::map<std::string, long>> options(int argc, char** argv,
                                                              const char* name,
                                                              std::map<std::string, long> values) {
        for (int i = 1; i < argc; ++i) {
            auto known = values.find(argv[i]);
            if (known == values.end() || i + 1 >= argc) {
                std::string usage;
                for (const auto& [option, fallback] : values)
                    usage += " [" + option + " N]";
                std::fprintf(stderr, "usage: %s%s\n", name, usage.c_str());
                return std::nullopt;
            }
            known->second = std::strtol(argv[++i], nullptr, 10);
        }
        return values;
    }

    bool ok() const { return renderer_ != nullptr; }
    engine::render::Renderer& renderer() { return *renderer_; }
    engine::platform::Window& window() { return *window_; }
    engine::core::ManualClock& clock() { return clock_; }

    // Ends the engine and gives the program's exit code.
    int finish() {
        tearDown();
        if (problems_ == 0) return 0;
        std::fprintf(stderr, "%s: %d warnings or errors were logged\n", name_, problems_.load());
        return 1;
    }

  private:
    void tearDown() {
        if (done_) return;
        done_ = true;
        engine::scene::Director::destroyInstance();
        engine::render::SpriteFrameCache::destroyInstance();
        engine::render::TextureCache::destroyInstance();
        renderer_.reset();
        window_.reset();
        engine::core::setLogSink(nullptr);
    }

    const char* name_;
    std::atomic<int> problems_{0};
    engine::core::ManualClock clock_;
    std::unique_ptr<engine::platform::Window> window_;
    std::unique_ptr<engine::render::Renderer> renderer_;
    bool done_ = false;
};

}  // namespace bench

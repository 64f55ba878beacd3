// Collects the log records written while it lives, so a test can assert on codes.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace tests {

class LogCapture {
  public:
    LogCapture() {
        engine::core::setLogSink([this](const engine::core::LogRecord& record) {
            std::lock_guard lock(mutex_);
            records_.push_back(record);
        });
    }
    ~LogCapture() { engine::core::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::size_t count(engine::core::LogCode code) const {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count_if(
            records_.begin(), records_.end(), [code](const auto& r) { return r.code == code; }));
    }
    // What the records with `code` said, one message after another.
    std::string messages(engine::core::LogCode code) const {
        std::lock_guard lock(mutex_);
        std::string out;
        for (const auto& r : records_)
            if (r.code == code) out += r.message + "\n";
        return out;
    }
    // Warnings and errors, whatever their code.
    std::size_t problems() const {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(
            std::count_if(records_.begin(), records_.end(), [](const auto& r) {
                return r.level == engine::core::LogLevel::Warning ||
                       r.level == engine::core::LogLevel::Error;
            }));
    }

    // Whether a record of `code` says `text` somewhere in its message.
    bool mentions(engine::core::LogCode code, const std::string& text) const {
        std::lock_guard lock(mutex_);
        return std::any_of(records_.begin(), records_.end(), [&](const auto& r) {
            return r.code == code && r.message.find(text) != std::string::npos;
        });
    }

  private:
    mutable std::mutex mutex_;
    std::vector<engine::core::LogRecord> records_;
};

}  // namespace tests

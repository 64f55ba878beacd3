/*
 * Formats log lines to standard error and passes them as records to an optional sink. One mutex
 * guards the sink, the debug switch and the whole of log(), so lines from different threads do not
 * mix.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine::core {

namespace {

std::mutex g_mutex;
LogSink g_sink;
// Only the variable's presence counts: any value, even 0, turns debug lines on.
bool g_debug = std::getenv("QUINTARO_DEBUG") != nullptr;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void log(LogLevel level, LogCode code, std::string_view tag, std::string_view message) {
    std::lock_guard lock(g_mutex);
    // With debug off, a debug record still reaches an installed sink but is not printed.
    if (level == LogLevel::Debug && !g_debug && !g_sink) return;
    if (level != LogLevel::Debug || g_debug) {
        // The explicit lengths matter because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s: %.*s", levelName(level), static_cast<int>(tag.size()),
                     tag.data(), static_cast<int>(message.size()), message.data());
        if (code != LogCode::None) std::fprintf(stderr, " (E%d)", static_cast<int>(code));
        std::fputc('\n', stderr);
    }
    if (g_sink) g_sink(LogRecord{level, code, std::string(tag), std::string(message)});
}

void setLogSink(LogSink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void setDebugLogging(bool enabled) {
    std::lock_guard lock(g_mutex);
    g_debug = enabled;
}

}  // namespace engine::core

// The one logger. Every failure the game survives is logged with a stable code per kind, so
// tests assert on the code and people read the message. Safe to call from any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::core {

enum class LogLevel { Debug, Info, Warning, Error };

// Stable codes: append new ones, never renumber.
enum class LogCode {
    None = 0,
    AssetMissing = 100,
    AssetDecodeFailed = 101,
    AssetDamaged = 102,
    PictureTooLarge = 103,      // a picture whose header declares more than the game takes
    PictureShapeRefused = 104,  // a picture of one's own far thinner or wider than a puzzle can be
    XmlParseFailed = 110,
    GlError = 200,
    GlShaderFailed = 201,
    GlFramebufferIncomplete = 202,
    PlatformInitFailed = 210,
    NoDisplay = 211,            // a window was asked for where there is no display to show it
    PlatformToolMissing = 212,  // a desktop helper program the game hands links to is not there
    AudioOpenFailed = 300,
    AudioPlayFailed = 301,
    AudioChannelsExhausted = 302,
    HttpFailed = 400,
    HttpBodyTooLarge = 401,
    HttpAnswerDamaged = 402,  // an answer that came whole but holds what no answer may
    SettingsDamaged = 500,
    FileWriteFailed = 501,
    FileReadFailed = 502,
    CacheFull = 503,       // a cache at its cap: the new file is not kept
    SettingInvalid = 504,  // a setting holding no value the game knows: its default is used
    FontMissing = 600,
    SkeletonInvalid = 700,
    SkeletonPartSkipped = 701,   // a timeline the game cannot play: left out, the rest loads
    SkeletonValueClamped = 702,  // a number or colour out of range: brought into range
    CommandLine = 800,
    InputListenerMisuse = 900,
    PageMissing = 1000,             // a page type with no page behind it: the change is called off
    PlatformRequestRefused = 1001,  // a link or a hand-over the platform bridge will not serve
};

struct LogRecord {
    LogLevel level;
    LogCode code;
    std::string tag;
    std::string message;
};

// Writes one line to standard error and hands the record to the sink, if any.
void log(LogLevel level, LogCode code, std::string_view tag, std::string_view message);

inline void logDebug(std::string_view tag, std::string_view message) {
    log(LogLevel::Debug, LogCode::None, tag, message);
}
inline void logInfo(std::string_view tag, std::string_view message) {
    log(LogLevel::Info, LogCode::None, tag, message);
}
inline void logWarning(LogCode code, std::string_view tag, std::string_view message) {
    log(LogLevel::Warning, code, tag, message);
}
inline void logError(LogCode code, std::string_view tag, std::string_view message) {
    log(LogLevel::Error, code, tag, message);
}

// Tests and the benchmark runner install a sink to collect records; pass nullptr to remove it.
// Called under the logger's lock, so a sink must not log.
using LogSink = std::function<void(const LogRecord&)>;
void setLogSink(LogSink sink);

// Debug lines are dropped unless enabled (QUINTARO_DEBUG=1 in the environment enables them).
void setDebugLogging(bool enabled);

}  // namespace engine::core

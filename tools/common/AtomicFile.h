// Every file a tool produces is written whole or not at all: an interrupted build must never
// leave a truncated asset that looks up to date.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tools::common {

// Writes bytes to a temporary file beside path, flushes it and renames it over path. There is
// no fsync: a build output has to survive an interrupted build, not a power cut.
// Throws std::runtime_error naming the file when any step fails.
void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
void writeFileAtomically(const std::string& path, const std::string& text);

}  // namespace tools::common

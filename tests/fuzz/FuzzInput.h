// What every fuzz target shares: a quiet logger, set up before the first input (a bad input
// is expected to be logged, and printing each one would slow the run to a crawl), and a
// private folder for parsers that only read files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// The input as text, bytes unchanged.
inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own, in memory where the system allows, ending in "/".
const std::string& scratchFolder();

// Writes `bytes` to `name` in the scratch folder and returns its full path.
std::string writeScratchFile(const std::string& name, std::string_view bytes);

}  // namespace fuzz

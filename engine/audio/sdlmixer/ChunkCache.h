// Decoded sounds by full path, so a repeated effect starts without touching the disk. A chunk
// stays alive while a sound still plays it, even after it has been dropped from the cache.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace engine::audio::sdlmixer {

class ChunkCache {
  public:
    // Loads on a miss. Null when the file is missing, undecodable or silent; Mix_GetError says
    // which.
    std::shared_ptr<Mix_Chunk> get(const std::string& path);
    void drop(const std::string& path);
    void clear();

  private:
    std::unordered_map<std::string, std::shared_ptr<Mix_Chunk>> chunks_;
};

}  // namespace engine::audio::sdlmixer

// Decoded sounds by full path, so a repeated effect starts without touching the disk. A chunk
// stays alive while a sound still plays it, even after it has been dropped from the cache.
// Main thread only, except decode(), which any thread may call.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace engine::audio::sdlmixer {

class ChunkCache {
  public:
    // The cached chunk, null on a miss.
    std::shared_ptr<Mix_Chunk> find(const std::string& path) const;
    void put(const std::string& path, std::shared_ptr<Mix_Chunk> chunk);
    // Reads and decodes the file; null with `error` set when it is missing, undecodable or
    // silent. One decode at a time, whichever thread calls.
    static std::shared_ptr<Mix_Chunk> decode(const std::string& path, std::string& error);
    void drop(const std::string& path);
    void clear();

  private:
    std::unordered_map<std::string, std::shared_ptr<Mix_Chunk>> chunks_;
};

}  // namespace engine::audio::sdlmixer

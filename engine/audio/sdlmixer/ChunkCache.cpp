// Loading and keeping decoded chunks; see ChunkCache.h.
#include "engine/audio/sdlmixer/ChunkCache.h"

#include <SDL_mixer.h>

namespace engine::audio::sdlmixer {

std::shared_ptr<Mix_Chunk> ChunkCache::get(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    // Opened here rather than by Mix_LoadWAV so that a missing file says so in the error.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return nullptr;
    // SDL_mixer decodes MP3 (and WAV, OGG, FLAC) into a whole chunk, and closes the file.
    Mix_Chunk* loaded = Mix_LoadWAV_RW(file, 1);
    if (!loaded) return nullptr;
    std::shared_ptr<Mix_Chunk> chunk(loaded, Mix_FreeChunk);
    if (chunk->alen == 0) {
        Mix_SetError("%s holds no audio", path.c_str());
        return nullptr;
    }
    chunks_.emplace(path, chunk);
    return chunk;
}

void ChunkCache::drop(const std::string& path) {
    chunks_.erase(path);
}

void ChunkCache::clear() {
    chunks_.clear();
}

}  // namespace engine::audio::sdlmixer

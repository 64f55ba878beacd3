// Loading and keeping decoded chunks; see ChunkCache.h.
#include "engine/audio/sdlmixer/ChunkCache.h"

#include <SDL_mixer.h>

#include <mutex>

#include "engine/storage/FileUtils.h"

namespace engine::audio::sdlmixer {

std::shared_ptr<Mix_Chunk> ChunkCache::find(const std::string& path) const {
    auto it = chunks_.find(path);
    return it == chunks_.end() ? nullptr : it->second;
}

void ChunkCache::put(const std::string& path, std::shared_ptr<Mix_Chunk> chunk) {
    chunks_[path] = std::move(chunk);
}

// SDL keeps its error text per thread, so it is handed back as a string. SDL_mixer's decoders
// share state: two decodes at once fail ("Unrecognized audio format"), so they take turns.
std::shared_ptr<Mix_Chunk> ChunkCache::decode(const std::string& path, std::string& error) {
    static std::mutex turns;
    std::lock_guard lock(turns);
    // Opened here rather than by Mix_LoadWAV so that a missing file says so in the error, and
    // through FileUtils' streams so that a sound inside the package is read from there.
    SDL_RWops* file = storage::FileUtils::getInstance().openStream(path);
    if (!file) {
        error = "cannot open " + path;
        return nullptr;
    }
    // SDL_mixer decodes MP3 (and WAV, OGG, FLAC) into a whole chunk, and closes the file.
    Mix_Chunk* loaded = Mix_LoadWAV_RW(file, 1);
    if (!loaded) {
        error = Mix_GetError();
        return nullptr;
    }
    std::shared_ptr<Mix_Chunk> chunk(loaded, Mix_FreeChunk);
    if (chunk->alen == 0) {
        error = path + " holds no audio";
        return nullptr;
    }
    return chunk;
}

void ChunkCache::drop(const std::string& path) {
    chunks_.erase(path);
}

void ChunkCache::clear() {
    chunks_.clear();
}

}  // namespace engine::audio::sdlmixer

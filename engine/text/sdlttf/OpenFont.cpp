// The SDL_ttf side of openFont: starts the library on first use, reads the font file through
// FileUtils' streams and caches faces by (path, size), since every caption and pop-up of a
// scene asks for the same few fonts.
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/FontFace.h"
#include "engine/text/sdlttf/TtfFontFace.h"

namespace engine::text {

std::shared_ptr<const FontFace> openFont(const std::string& path, int pixelSize) {
    static std::map<std::pair<std::string, int>, std::shared_ptr<const FontFace>> cache;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        core::logError(core::LogCode::FontMissing, "text",
                       std::string("cannot start SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    auto key = std::make_pair(path, pixelSize);
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    // SDL_ttf reads the face as it draws: the stream stays open with the font, which closes it.
    SDL_RWops* stream = storage::FileUtils::getInstance().openStream(path);
    if (!stream) return nullptr;
    TTF_Font* font = TTF_OpenFontRW(stream, 1, pixelSize);
    if (!font) return nullptr;
    auto face = std::make_shared<const sdlttf::TtfFontFace>(font);
    cache.emplace(std::move(key), face);
    return face;
}

}  // namespace engine::text

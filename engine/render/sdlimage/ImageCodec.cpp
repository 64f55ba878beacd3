// SDL2_image backend of the picture codec: PNG and JPEG in, PNG and JPEG out, through memory
// streams so that files are only ever written by the atomic-write helper. No GL; SDL_image's
// decoders and encoders keep no shared state, so worker threads may call them.
#include "engine/render/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

namespace engine::render::codec {

namespace {

// Converts pictures between encoded bytes and tightly packed RGBA rows by way of SDL surfaces.
// Decoding loads through SDL_image, converts to one pixel format and copies the rows out; both
// encoders share a template that wraps the caller's pixels in a surface and collects the output in
// a string. Both directions first run the SDL_image setup, which the once_flag limits to a single
// run even when threads arrive together.
void initOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// An SDL stream that appends everything written to a string.
SDL_RWops* stringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ops) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ops->hidden.unknown.data1)->size());
    };
    // Whatever offset is asked for, the position reported is the end of the string, since writes
    // can only append.
    rw->seek = [](SDL_RWops* ops, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ops->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ops, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(ops->hidden.unknown.data1)
            ->append(static_cast<const char*>(p), size * n);
        // SDL counts objects here, not bytes: a write of size 4 and n 10 appends 40 bytes and
        // returns 10.
        return n;
    };
    rw->close = [](SDL_RWops* ops) -> int {
        SDL_FreeRW(ops);
        return 0;
    };
    return rw;
}

template <typename Save>
std::string encodeWith(const std::uint8_t* rgba, int width, int height, Save save) {
    initOnce();
    std::string out;
    // The surface borrows the caller's pixels without copying them, so they must outlive the save,
    // and freeing the surface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* rw = surface ? stringWriter(out) : nullptr;
    // Both savers return 0 on success and pass 1 to have the stream closed, which runs the close
    // hook and frees the SDL_RWops.
    bool ok = rw && save(surface, rw) == 0;
    SDL_FreeSurface(surface);
    return ok ? out : std::string();
}

}  // namespace

bool decode(const std::uint8_t* bytes, std::size_t length, std::vector<std::uint8_t>& rgba,
            int& width, int& height) {
    initOnce();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(length));
    if (!rw) return false;
    // The 1 hands the stream over to SDL_image, which closes it even when loading fails.
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
    if (!decoded) return false;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!converted) return false;
    width = converted->w;
    height = converted->h;
    std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    SDL_LockSurface(converted);
    // Rows are copied one at a time because a surface's pitch may include padding, while rgba
    // holds exactly width * 4 bytes per row.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + row * y,
                    static_cast<const std::uint8_t*>(converted->pixels) +
                        static_cast<std::size_t>(converted->pitch) * y,
                    row);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return width > 0 && height > 0;
}

std::string encodePng(const std::uint8_t* rgba, int width, int height) {
    return encodeWith(rgba, width, height,
                      [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 1); });
}

std::string encodeJpeg(const std::uint8_t* rgba, int width, int height) {
    return encodeWith(rgba, width, height,
                      [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 1, 90); });
}

}  // namespace engine::render::codec

// Pictures from anywhere (assets, the promotion feed's downloads) through the engine's decoder.
#include <cstddef>
#include <cstdint>

#include "engine/render/Image.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::render::Image image;
    if (image.initWithData(data, size)) {
        // A picture that decodes must hold exactly its declared pixels.
        if (image.getDataLength() != static_cast<std::size_t>(image.getWidth()) *
                                         static_cast<std::size_t>(image.getHeight()) * 4) {
            __builtin_trap();
        }
    }
    return 0;
}

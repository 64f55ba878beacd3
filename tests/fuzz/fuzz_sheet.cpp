// Sprite-sheet plists, the frames of every animated picture.
#include <cstddef>
#include <cstdint>

#include "engine/render/SpriteSheet.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto sheet = engine::render::SpriteSheet::parse(fuzz::asText(data, size), "fuzz.plist");
    // Whatever the sheet says, its picture is read from the sheet's own folder.
    if (sheet && sheet->textureFileName().find_first_of("/\\") != std::string::npos)
        __builtin_trap();
    return 0;
}

// A theme's puzzle layout file, read at the three window shapes the game tells apart.
#include <cstddef>
#include <cstdint>

#include "KOVAS/pages/KOVAS_PositionsObj.h"
#include "engine/storage/FileUtils.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::storage::FileUtils::getInstance().setSearchPaths({fuzz::scratchFolder()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeScratchFile(kovas::KOVAS_PositionsObj::fileNameFor(1), fuzz::asText(data, size));
    for (const engine::core::Size window :
         {engine::core::Size(1024, 768), engine::core::Size(1280, 800),
          engine::core::Size(1920, 1080)}) {
        kovas::KOVAS_PositionsObj positions(1, window);
        positions.getPositions();
    }
    return 0;
}

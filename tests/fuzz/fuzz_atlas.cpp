// Skeleton texture atlases, the text files beside each skeleton.
#include <cstddef>
#include <cstdint>

#include "engine/skeleton/Atlas.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::skeleton::Atlas::parse(fuzz::asText(data, size), "fuzz.atlas");
    return 0;
}

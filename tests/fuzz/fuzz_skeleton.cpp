// Skeleton JSON: bones, slots, attachments and animation timelines.
#include <cstddef>
#include <cstdint>

#include "engine/skeleton/SkeletonData.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::skeleton::SkeletonData::parse(fuzz::asText(data, size), "fuzz.json");
    return 0;
}

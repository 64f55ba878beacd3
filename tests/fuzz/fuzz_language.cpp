// The language files: one "key" = "text"; line each.
#include <cstddef>
#include <cstdint>

#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kovas::detail::parseLocalizedFile(fuzz::asText(data, size));
    return 0;
}

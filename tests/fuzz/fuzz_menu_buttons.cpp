// The main page's button positions file.
#include <cstddef>
#include <cstdint>

#include "game/pages/MenuButtonPosObj.h"
#include "tests/fuzz/FuzzInput.h"

// Each input is parsed into a fresh list, so no buttons carry over to the next; the result is
// dropped unread.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::MenuButtonPosObj::List buttons;
    game::MenuButtonPosObj::appendFromXml(fuzz::asText(data, size), "fuzz.xml", buttons);
    return 0;
}

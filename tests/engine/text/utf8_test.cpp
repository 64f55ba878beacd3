// UTF-8 as the game checks and counts it: well-formed text passes whatever its script, and
// each way bytes can fail to be UTF-8 is refused.
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::text::characterCount;
using engine::text::isValidUtf8;

TEST(Utf8, WellFormedTextPassesAndEveryMalformedKindIsRefused) {
    const struct {
        const char* what;
        // Holds an explicit length, so the NUL row can keep all 3 bytes; built from a bare literal
        // it would stop after "a". In the 0xFA row the literal is split because a hex escape would
        // otherwise swallow the "1C3" after it.
        std::string bytes;
        bool valid;
        // Expected even for malformed bytes: each row's count equals its bytes outside 0x80..0xBF,
        // so "ab\xC3" gives 3 and the overlong E0 80 AF gives 1.
        std::size_t characters;
    } cases[] = {
        {"empty", "", true, 0},
        {"ASCII", "user-42", true, 7},
        {"two-byte letters", "gr\xC3\xBC\xC3\x9F", true, 4},
        {"three-byte letters", "\xE7\x94\xA8\xE6\x88\xB7", true, 2},
        {"four-byte emoji", "\xF0\x9F\x90\xB3", true, 1},
        {"the last code point", "\xF4\x8F\xBF\xBF", true, 1},
        {"a byte no UTF-8 has",
         "abc\xFA"
         "1C3",
         false, 7},
        {"a lead without its continuation", "ab\xC3", false, 3},
        {"a cut three-byte form", "\xE7\x94", false, 1},
        {"an overlong slash", "\xC0\xAF", false, 1},
        {"an overlong three-byte form", "\xE0\x80\xAF", false, 1},
        {"a surrogate", "\xED\xA0\x80", false, 1},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, 1},
        {"a lead that is never used", "\xF8\x88\x80\x80\x80", false, 1},
        {"a NUL is a character", std::string("a\0b", 3), true, 3},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since all rows share the two checks below.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid);
        EXPECT_EQ(characterCount(c.bytes), c.characters);
    }
}

}  // namespace

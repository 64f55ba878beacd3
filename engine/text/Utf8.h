// UTF-8 text as the game checks and measures it: whether bytes are UTF-8 at all, and how many
// characters (code points) they hold. Plain functions, any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine::text {

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates
// and nothing past U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// The characters of `utf8`: the bytes that start one. Text that is not UTF-8 counts each byte
// that is no continuation byte.
std::size_t characterCount(std::string_view utf8);

}  // namespace engine::text

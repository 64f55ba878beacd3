// Strict decimal parsing with a range check.
#include "tools/common/ParseInteger.h"

#include <charconv>

namespace tools::common {

// Reads with std::from_chars and returns a value only if the whole text was consumed, it fits an
// int and lies within both inclusive bounds.
std::optional<int> parseInteger(std::string_view text, int minimum, int maximum) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < minimum ||
        value > maximum) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tools::common

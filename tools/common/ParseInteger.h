// Whole-string integer parsing for the tools' command lines: "12px" or "" is no number.
#pragma once

#include <optional>
#include <string_view>

namespace tools::common {

std::optional<int> parseInteger(std::string_view text, int minimum, int maximum);

}  // namespace tools::common

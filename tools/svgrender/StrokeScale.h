// Outline weight for a picture's display size: a character drawn small on the screen keeps
// outlines as heavy as the backgrounds' instead of thinning with it, and a large one as light.
#pragma once

#include <string>

namespace tools::svgrender {

// The outline width, in pixels of a 1280x800 window, every scene picture aims for: between the
// backgrounds' near outlines (about 4.5 px there) and their far ones (half that), as a figure
// standing in the middle of the scene would be drawn.
constexpr double kScreenOutline = 4.0;

// The source's SVG text with every stroke width multiplied by factor, so detail lines keep
// their ratio to the outline. Throws std::runtime_error when the file cannot be parsed.
std::string scaledStrokes(const std::string& path, double factor);

}  // namespace tools::svgrender

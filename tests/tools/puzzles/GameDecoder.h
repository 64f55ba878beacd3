// Reads an asset the way the game does, through SDL_image, so the checks see what the game
// will see and not merely what the tools' own PNG reader gives back.
#pragma once

#include <string>

#include "tools/common/Image.h"

namespace tools::puzzles::testing {

// Straight RGBA; throws std::runtime_error when SDL_image cannot decode the file.
common::Image decodeAsTheGameDoes(const std::string& path);

}  // namespace tools::puzzles::testing

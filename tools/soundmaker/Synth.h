// Runs a whole recipe: reads its output line, mixes every event and masters the result.
#pragma once

#include "tools/soundmaker/Mix.h"
#include "tools/soundmaker/Recipe.h"

namespace tools::soundmaker {

struct RenderedSound {
    Mix mix;
    int bitrate;  // kbps for the MP3
};

class Synth {
  public:
    // Throws RecipeError naming the line at fault.
    static RenderedSound render(const Recipe& recipe);
};

}  // namespace tools::soundmaker

// soundmaker RECIPE OUT.mp3: renders one sound recipe to an MP3. A bad recipe is reported as
// "soundmaker: error: RECIPE:LINE: message" with a non-zero exit, and nothing is written.
#include <iostream>
#include <stdexcept>

#include "tools/common/AtomicFile.h"
#include "tools/common/ToolMain.h"
#include "tools/soundmaker/Mp3Encoder.h"
#include "tools/soundmaker/Recipe.h"
#include "tools/soundmaker/RecipeError.h"
#include "tools/soundmaker/Synth.h"

using namespace tools::soundmaker;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: soundmaker RECIPE OUT.mp3\n";
        return 2;
    }
    const std::string recipePath = argv[1];
    return tools::common::runTool("soundmaker", [&] {
        std::vector<unsigned char> mp3;
        try {
            RenderedSound sound = Synth::render(Recipe::load(recipePath));
            mp3 = Mp3Encoder::encode(sound.mix, sound.bitrate);
        } catch (const RecipeError& e) {
            std::string line = e.line() > 0 ? std::to_string(e.line()) + ":" : "";
            throw std::runtime_error(recipePath + ":" + line + " " + e.what());
        }
        tools::common::writeFileAtomically(argv[2], mp3);
    });
}

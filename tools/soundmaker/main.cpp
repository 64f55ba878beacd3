// soundmaker RECIPE OUT.mp3: renders one sound recipe to an MP3. Errors go to stderr as
// "RECIPE:LINE: message" and give exit status 1; nothing is written then.
#include <exception>
#include <iostream>

#include "tools/soundmaker/AtomicFile.h"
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
    try {
        RenderedSound sound = Synth::render(Recipe::load(recipePath));
        AtomicFile::write(argv[2], Mp3Encoder::encode(sound.mix, sound.bitrate));
    } catch (const RecipeError& e) {
        std::cerr << recipePath << ":";
        if (e.line() > 0) std::cerr << e.line() << ":";
        std::cerr << " error: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << recipePath << ": error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// A picture of the child's own, read and made into everything its theme shows: the picture
// fitted to the window, its jigsaw, its colouring page and a backdrop in its colours to play on.
// Reading follows the game's picture rules (PNG or JPEG told by their first bytes, at most 4096
// pixels a side, a damaged file refused) and takes no shape thinner than 1:4, and a refusal
// carries the words to show. Plain file and pixel work, safe on any thread, but for the words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"
#include "game/personal/PersonalOutline.h"
#include "game/puzzle/PictureJigsaw.h"

namespace game {

class PersonalPicture {
  public:
    enum class Fault { None, Missing, NotPngOrJpeg, TooLarge, TooThin, Damaged };

    // The theme's index, after the nine built-in themes; its pictures are named by it as theirs
    // are ("10.png", "10_1.png", "10_dc.png").
    static constexpr int kThemeIndex = 10;
    static constexpr const char* kBackgroundName = "bg_personal.png";
    // How many pieces its puzzle has.
    static constexpr int kFewestPieces = 8;
    static constexpr int kMostPieces = 12;
    // A file larger than this is refused as too large, whatever size it reports.
    static constexpr std::size_t kLargestFile = engine::render::codec::kLargestPictureFile;
    // The longer side may be at most this many times the shorter one. A puzzle of a 1:4 strip
    // still has pieces a child can hold (two rows of six at 1024 x 256); a thinner one is a
    // line, and enlarging its short side to a playable size would make the long one huge.
    static constexpr int kLongestShape = 4;
    // The short side the picture is enlarged to when fitting left it shorter: the cut needs
    // room for its knobs.
    static constexpr int kSmallestSide = 240;

    // Reads and makes the picture at `path` for a window of `window` points; the seed picks
    // the cut. A refusal is logged with the picture rules' code and leaves everything empty.
    static PersonalPicture make(const std::string& path, const engine::core::Size& window,
                                std::uint32_t seed);
    // What to tell the player about a refusal, in the game's language; empty for none. Main
    // thread.
    static std::string faultText(Fault fault);
    // What the paint button says when the picture gave nothing to colour. Main thread.
    static std::string noOutlineText();

    static std::string boardName();
    static std::string outlineName();
    static std::string pieceName(std::size_t k);  // k from 1

    // The theme's picture files, as the pages name them: the board, the pieces, the colouring
    // page and the background.
    std::vector<std::string> fileNames() const;
    // Writes them into `folder` (ending in "/"); false, logged, when one cannot be written.
    bool writeTo(const std::string& folder) const;

    Fault fault = Fault::None;
    engine::render::Image picture;
    PictureJigsaw jigsaw;
    PersonalOutline outline;
    // What its puzzle and colouring page are played on (PersonalBackdrop).
    engine::render::Image backdrop;
    // How long reading and making took, for the log and the benchmark.
    double milliseconds = 0.0;
};

}  // namespace game

// The cut of a whole picture into rows x columns pieces: every cut between two neighbours is
// made once and shared by both pieces (one walks it forwards, the other backwards), so the
// pieces' outlines fit together with no gap and no overlap.
#pragma once

#include <cstdint>
#include <vector>

#include "jigsaw/EdgeCurve.h"

namespace jigsaw {

class JigsawCut {
  public:
    JigsawCut(int width, int height, int rows, int cols, uint32_t seed);

    // Closed outline of each piece, row by row from the top-left (the last point joins the
    // first).
    const std::vector<Polyline>& pieces() const { return pieces_; }
    // The inner cuts alone, for drawing the guide lines on the board.
    const std::vector<Polyline>& cuts() const { return cuts_; }
    // The smaller side of a piece without its knobs; knobs and guide lines scale with it.
    double pieceSize() const { return pieceSize_; }

  private:
    double pieceSize_;
    std::vector<Polyline> pieces_;
    std::vector<Polyline> cuts_;
};

}  // namespace jigsaw

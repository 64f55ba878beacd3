// LAME at 44.1 kHz, constant bit rate, with the info tag written into the first frame. A
// looping mix is encoded with a lead-in taken from its end and a lead-out taken from its
// start, then the tag is widened to hide them (see LameTag), so the loop decodes seamlessly.
#pragma once

#include <vector>

#include "tools/soundmaker/Mix.h"

namespace tools::soundmaker {

class Mp3Encoder {
  public:
    // Samples of lead-in and lead-out around a loop: one MP3 frame, enough for the decoder's
    // overlapping transform and the encoder's look-ahead to see real audio at the seam.
    static constexpr int kLoopMargin = 1152;

    // Throws std::runtime_error if LAME refuses.
    static std::vector<unsigned char> encode(const Mix& mix, int bitrate);
};

}  // namespace tools::soundmaker

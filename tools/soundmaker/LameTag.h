// The LAME info tag in an MP3's first frame tells gapless decoders how many samples of
// encoder delay to skip at the start and of padding to drop at the end. Looping music is
// encoded with extra lead-in and lead-out audio; this widens the tag's delay and padding by
// those amounts, so decoders return exactly the loop and the seam is decoded from real
// neighbouring audio instead of from silence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools::soundmaker {

struct GaplessInfo {
    int delay = 0;
    int padding = 0;
};

class LameTag {
  public:
    // Reads the tag of an MP3 whose first frame is the info frame; throws std::runtime_error
    // when there is none or its checksum does not match.
    static GaplessInfo read(const std::vector<unsigned char>& mp3);
    // Adds to delay and padding and rewrites the tag's checksum.
    static void widen(std::vector<unsigned char>& mp3, int extraDelay, int extraPadding);

    // The tag's CRC-16 (polynomial 0x8005, reflected).
    static uint16_t crc16(const unsigned char* data, size_t size);
};

}  // namespace tools::soundmaker

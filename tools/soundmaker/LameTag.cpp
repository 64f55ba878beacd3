// Layout of the "Info"/"Xing" header and the LAME extension that follows it:
// header flags say which of frames(4) bytes(4) toc(100) quality(4) are present; the LAME part
// holds the delay and padding as two 12-bit numbers at offset 21 and the tag CRC at 34, which
// covers every byte of the frame before it.
#include "tools/soundmaker/LameTag.h"

#include <cstring>
#include <stdexcept>

namespace tools::soundmaker {
namespace {

constexpr size_t kDelayOffset = 21;
constexpr size_t kCrcOffset = 34;
constexpr int kMaxTwelveBits = 4095;

size_t findLameExtension(const std::vector<unsigned char>& mp3) {
    // The info header sits after the side information, within the first 40 bytes.
    for (size_t pos = 4; pos + 8 < std::min<size_t>(mp3.size(), 48); ++pos) {
        if (std::memcmp(&mp3[pos], "Info", 4) != 0 && std::memcmp(&mp3[pos], "Xing", 4) != 0)
            continue;
        uint32_t flags = mp3[pos + 4] << 24 | mp3[pos + 5] << 16 | mp3[pos + 6] << 8 | mp3[pos + 7];
        size_t lame = pos + 8 + (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) +
                      (flags & 8 ? 4 : 0);
        if (lame + kCrcOffset + 2 > mp3.size() || std::memcmp(&mp3[lame], "LAME", 4) != 0) break;
        return lame;
    }
    throw std::runtime_error("the encoder wrote no LAME info tag");
}

}  // namespace

uint16_t LameTag::crc16(const unsigned char* data, size_t size) {
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

GaplessInfo LameTag::read(const std::vector<unsigned char>& mp3) {
    size_t lame = findLameExtension(mp3);
    uint16_t stored =
        static_cast<uint16_t>(mp3[lame + kCrcOffset] << 8 | mp3[lame + kCrcOffset + 1]);
    if (stored != crc16(mp3.data(), lame + kCrcOffset)) {
        throw std::runtime_error("the LAME info tag's checksum does not match");
    }
    const unsigned char* p = &mp3[lame + kDelayOffset];
    return {p[0] << 4 | p[1] >> 4, (p[1] & 0x0F) << 8 | p[2]};
}

void LameTag::widen(std::vector<unsigned char>& mp3, int extraDelay, int extraPadding) {
    GaplessInfo info = read(mp3);
    int delay = info.delay + extraDelay;
    int padding = info.padding + extraPadding;
    if (delay > kMaxTwelveBits || padding > kMaxTwelveBits) {
        throw std::runtime_error("gapless delay or padding does not fit the LAME tag");
    }
    size_t lame = findLameExtension(mp3);
    unsigned char* p = &mp3[lame + kDelayOffset];
    p[0] = static_cast<unsigned char>(delay >> 4);
    p[1] = static_cast<unsigned char>((delay & 0x0F) << 4 | padding >> 8);
    p[2] = static_cast<unsigned char>(padding & 0xFF);
    uint16_t crc = crc16(mp3.data(), lame + kCrcOffset);
    mp3[lame + kCrcOffset] = static_cast<unsigned char>(crc >> 8);
    mp3[lame + kCrcOffset + 1] = static_cast<unsigned char>(crc & 0xFF);
}

}  // namespace tools::soundmaker

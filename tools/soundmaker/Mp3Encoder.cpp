// Feeding LAME in blocks, flushing, and placing the final info tag over the reserved frame.
#include "tools/soundmaker/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "tools/soundmaker/LameTag.h"

namespace tools::soundmaker {
namespace {

// Turns a finished mix into a complete MP3 held in memory. The settings go in first, a looping mix
// gets its channels extended at both ends, the blocks are encoded in order, and the encoder is
// flushed before the info tag overwrites the start of the output. That order matters, because the
// tag's totals are known only after the flush. A step that fails throws, and the owning pointer
// then closes the encoder.
constexpr int kBlock = 8192;

struct LameCloser {
    void operator()(lame_global_flags* lame) const { lame_close(lame); }
};

// The channel as LAME should see it: for a loop, wrapped with its own end before and its
// start after.
std::vector<float> encoderInput(const std::vector<float>& channel, bool loop) {
    if (!loop) return channel;
    // A loop shorter than the margin lends all it has: 1000 samples come out as 3000, while 44100
    // samples come out as 44100 + 2 * 1152 = 46404.
    size_t margin = std::min<size_t>(Mp3Encoder::kLoopMargin, channel.size());
    std::vector<float> out;
    out.reserve(channel.size() + 2 * margin);
    out.insert(out.end(), channel.end() - static_cast<long>(margin), channel.end());
    out.insert(out.end(), channel.begin(), channel.end());
    out.insert(out.end(), channel.begin(), channel.begin() + static_cast<long>(margin));
    return out;
}

}  // namespace

std::vector<unsigned char> Mp3Encoder::encode(const Mix& mix, int bitrate) {
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) throw std::runtime_error("LAME did not start");
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_num_channels(lame.get(), mix.stereo() ? 2 : 1);
    lame_set_mode(lame.get(), mix.stereo() ? JOINT_STEREO : MONO);
    lame_set_brate(lame.get(), bitrate);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) throw std::runtime_error("LAME rejected the settings");

    std::vector<float> left = encoderInput(mix.left(), mix.loop());
    // A mono mix passes the same samples twice, so the right pointer stays valid at every block
    // offset.
    std::vector<float> right = mix.stereo() ? encoderInput(mix.right(), mix.loop()) : left;
    std::vector<unsigned char> mp3;
    // LAME's documented worst case for one call, 1.25 bytes per sample plus 7200: here 17440
    // bytes. The flush and the tag frame reuse this buffer.
    std::vector<unsigned char> block(static_cast<size_t>(1.25 * kBlock + 7200));
    for (size_t pos = 0; pos < left.size(); pos += kBlock) {
        int count = static_cast<int>(std::min<size_t>(kBlock, left.size() - pos));
        int bytes =
            lame_encode_buffer_ieee_float(lame.get(), left.data() + pos, right.data() + pos, count,
                                          block.data(), static_cast<int>(block.size()));
        if (bytes < 0) throw std::runtime_error("LAME failed while encoding");
        mp3.insert(mp3.end(), block.begin(), block.begin() + bytes);
    }
    int bytes = lame_encode_flush(lame.get(), block.data(), static_cast<int>(block.size()));
    if (bytes < 0) throw std::runtime_error("LAME failed while flushing");
    mp3.insert(mp3.end(), block.begin(), block.begin() + bytes);

    // LAME reserved the first frame for the tag; now that the totals are known, fill it in.
    size_t tagSize = lame_get_lametag_frame(lame.get(), block.data(), block.size());
    // The tag replaces bytes already in the output, so it has to fit there; the stream keeps its
    // length and its later frames stay in place.
    if (tagSize == 0 || tagSize > mp3.size()) throw std::runtime_error("LAME wrote no info tag");
    std::copy(block.begin(), block.begin() + static_cast<long>(tagSize), mp3.begin());
    if (mix.loop()) {
        // Must match the clamp in encoderInput(), so that the tag hides exactly the samples added
        // there.
        int margin = static_cast<int>(std::min<size_t>(kLoopMargin, mix.length()));
        LameTag::widen(mp3, margin, margin);
    }
    return mp3;
}

}  // namespace tools::soundmaker

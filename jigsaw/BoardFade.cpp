// Each channel is mixed half with the pixel's grey, then most of the way to white.
#include "jigsaw/BoardFade.h"

namespace jigsaw {
namespace {

// How much of the picture's own tone survives on the board; the rest is white.
constexpr double kFade = 0.35;

std::uint8_t fadeChannel(double channel, double grey) {
    double tone = 0.5 * channel + 0.5 * grey;
    return static_cast<std::uint8_t>(255.0 - (255.0 - tone) * kFade + 0.5);
}

}  // namespace

void BoardFade::apply(std::uint8_t* rgba, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint8_t* p = rgba + i * 4;
        if (p[3] == 0) continue;
        double grey = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        for (int c = 0; c < 3; ++c)
            p[c] = fadeChannel(p[c], grey);
    }
}

}  // namespace jigsaw

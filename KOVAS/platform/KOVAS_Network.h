// Whether the device is online, as the platform bridge reports it, and the blocking picture
// download of the promotion feed's worker threads.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Image.h"

namespace kovas {

class KOVAS_Network : public engine::core::Ref {
  public:
    static KOVAS_Network* sharedInstance();

    // True unless the bridge reports connection status 0.
    bool checkConnection() const;

    // Downloads and decodes one picture (PNG or JPEG, through the engine's decoder). Waits for
    // the network, so worker threads only. An answer that fails, is cut short, runs past
    // `timeout`, is larger than `maxBytes`, declares more pixels than `bounds`, is given up
    // because `stop` became true, or is no picture gives an empty image.
    static engine::render::Image loadImageFromURL(
        const std::string& address, std::chrono::milliseconds timeout, std::size_t maxBytes,
        const engine::render::codec::PictureBounds& bounds,
        const std::atomic<bool>* stop = nullptr);

  private:
    KOVAS_Network() = default;
};

}  // namespace kovas

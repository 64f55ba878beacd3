// Online check over the bridge; picture downloads over the engine's blocking fetch.
#include "KOVAS/platform/KOVAS_Network.h"

#include "KOVAS/platform/KOVAS_Bridge.h"
#include "engine/net/BlockingFetch.h"

namespace kovas {

KOVAS_Network* KOVAS_Network::sharedInstance() {
    // Never released: it lives as long as the process.
    static KOVAS_Network* network = new KOVAS_Network();
    return network;
}

bool KOVAS_Network::checkConnection() const {
    // Asked afresh on each call, nothing is cached. Any status but 0 counts as online, so the 1
    // that the Android bridge falls back to when Java gives no answer reads as online too.
    return KOVAS_Bridge::sharedBridge()->getConnectionStatus() != 0;
}

engine::render::Image KOVAS_Network::loadImageFromURL(
    const std::string& address, std::chrono::milliseconds timeout, std::size_t maxBytes,
    const engine::render::codec::PictureBounds& bounds, const std::atomic<bool>* stop) {
    engine::net::HttpRequest request;
    request.url = address;
    request.headers = {"User-Agent: libcurl-agent/1.0"};
    request.timeout = timeout;
    request.maxResponseBytes = maxBytes;
    request.tag = "picture";
    // Starts empty and is filled only after a successful response, so a failed download needs no
    // return path of its own.
    engine::render::Image picture;
    // Blocks the calling thread; `stop` is handed on as it came and may be null.
    engine::net::HttpResponse response = engine::net::fetchBlocking(request, stop);
    if (response.succeeded)
        picture.initWithData(reinterpret_cast<const std::uint8_t*>(response.body.data()),
                             response.body.size(), bounds);
    return picture;
}

}  // namespace kovas

// The game's HTTP client: asynchronous GET and POST whose answers arrive on the main thread
// (through MainThreadQueue, run by the director once a frame). Backends do the transfers on
// their own threads; the game's tests may install a fake one with setInstance().
#pragma once

#include <memory>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpRequestHandle.h"
#include "engine/net/HttpResponse.h"

namespace engine::net {

namespace detail {
class PendingRequest;
}

class HttpClient {
  public:
    // The installed client; the libcurl one unless another was installed. It lives until
    // exit, when its workers are stopped and joined.
    static HttpClient& getInstance();
    // Replaces (and shuts down) the installed client.
    static void setInstance(std::unique_ptr<HttpClient> client);

    virtual ~HttpClient() = default;

    // Main thread. `callback` runs once on the main thread, unless the handle is cancelled or
    // destroyed first. Requests still in flight when the client is destroyed are dropped.
    [[nodiscard]] HttpRequestHandle send(HttpRequest request, HttpCallback callback);

  protected:
    // Begins the transfer. The backend calls request->complete() exactly once, from any
    // thread, unless request->isCancelled() became true first.
    virtual void start(const std::shared_ptr<detail::PendingRequest>& request) = 0;
};

}  // namespace engine::net

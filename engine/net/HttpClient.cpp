// The installed client and the send path shared by every backend: a request becomes a
// PendingRequest that the backend transfers and the handle can cancel.
#include "engine/net/HttpClient.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/net/curl/CurlHttpClient.h"
#include "engine/net/detail/PendingRequest.h"

namespace engine::net {

namespace {

std::unique_ptr<HttpClient>& instanceSlot() {
    // Built before the slot, so the queue outlives the client's workers at exit.
    core::MainThreadQueue::shared();
    static std::unique_ptr<HttpClient> slot;
    return slot;
}

}  // namespace

HttpClient& HttpClient::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<curl::CurlHttpClient>();
    return *slot;
}

void HttpClient::setInstance(std::unique_ptr<HttpClient> client) {
    instanceSlot() = std::move(client);
}

HttpRequestHandle HttpClient::send(HttpRequest request, HttpCallback callback) {
    auto pending =
        std::make_shared<detail::PendingRequest>(std::move(request), std::move(callback));
    start(pending);
    return HttpRequestHandle(pending);
}

}  // namespace engine::net

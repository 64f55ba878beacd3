// Delivery and cancellation, the same for every backend.
#include "engine/net/detail/PendingRequest.h"

#include "engine/core/MainThreadQueue.h"

namespace engine::net::detail {

PendingRequest::PendingRequest(HttpRequest request, HttpCallback callback)
    : request_(std::move(request)), callback_(std::move(callback)) {}

void PendingRequest::complete(HttpResponse response, core::LogCode failureCode) {
    if (isCancelled()) return;
    response.tag = request_.tag;
    if (!response.succeeded) {
        core::logWarning(
            failureCode, "http",
            "request '" + request_.tag + "' to " + request_.url + " failed: " + response.error);
    }
    core::MainThreadQueue::shared().post(
        [self = shared_from_this(), response = std::move(response)] { self->deliver(response); });
}

void PendingRequest::deliver(const HttpResponse& response) {
    if (isCancelled() || delivered_) return;
    delivered_ = true;
    // Moved out first: the callback may destroy the owner and with it the handle.
    HttpCallback callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback(response);
}

void PendingRequest::cancel() {
    if (cancelled_.exchange(true) || delivered_) return;
    callback_ = nullptr;
    if (abortHook_) abortHook_();
}

}  // namespace engine::net::detail

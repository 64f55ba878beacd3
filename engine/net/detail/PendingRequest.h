// One request between send() and delivery, shared by the caller's handle, the backend's
// worker and the main-thread delivery. The callback is only ever touched (run or dropped) on
// the main thread, since it may hold references that are not thread-safe.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine::net::detail {

class PendingRequest : public std::enable_shared_from_this<PendingRequest> {
  public:
    PendingRequest(HttpRequest request, HttpCallback callback);

    // Any thread.
    const HttpRequest& request() const { return request_; }
    bool isCancelled() const { return cancelled_.load(); }

    // Backend, any thread, once per request: logs a failure with `failureCode` and queues the
    // response for the main thread, where the callback runs unless cancelled by then.
    void complete(HttpResponse response, core::LogCode failureCode = core::LogCode::HttpFailed);
    // Backend, inside start(): how to stop the transfer early when the owner cancels.
    void setAbortHook(std::function<void()> hook) { abortHook_ = std::move(hook); }

    // Main thread. After cancel() returns, the callback never runs.
    void cancel();
    bool isPending() const { return !cancelled_.load() && !delivered_; }

  private:
    void deliver(const HttpResponse& response);

    const HttpRequest request_;
    HttpCallback callback_;
    std::function<void()> abortHook_;
    std::atomic<bool> cancelled_{false};
    bool delivered_ = false;
};

}  // namespace engine::net::detail

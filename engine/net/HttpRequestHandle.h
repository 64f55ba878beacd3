// The caller's hold on a request it sent. Keep it as a member of the object whose callback
// the request will run: when that object dies, the handle cancels the request and its
// callback is never called. Move-only; main thread only.
#pragma once

#include <memory>

namespace engine::net {

namespace detail {
class PendingRequest;
}

class HttpRequestHandle {
  public:
    HttpRequestHandle() = default;
    explicit HttpRequestHandle(std::shared_ptr<detail::PendingRequest> request);
    ~HttpRequestHandle();
    HttpRequestHandle(HttpRequestHandle&& other) noexcept = default;
    // Cancels the request this handle held before.
    HttpRequestHandle& operator=(HttpRequestHandle&& other) noexcept;

    // The callback will not run, and the transfer stops soon after. Harmless when done.
    void cancel();
    // Lets the request run to its callback without this handle, for callbacks that capture
    // nothing that may die first.
    void detach();
    // Sent, not yet delivered and not cancelled.
    bool isPending() const;

  private:
    std::shared_ptr<detail::PendingRequest> request_;
};

}  // namespace engine::net

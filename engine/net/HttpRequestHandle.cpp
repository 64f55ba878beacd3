// Cancel-on-destruction for a sent request; all the work is in PendingRequest.
#include "engine/net/HttpRequestHandle.h"

#include <utility>

#include "engine/net/detail/PendingRequest.h"

namespace engine::net {

// Ties a request's life to the handle's: destruction and move assignment both go through cancel(),
// while detach() drops the share without cancelling.
HttpRequestHandle::HttpRequestHandle(std::shared_ptr<detail::PendingRequest> request)
    : request_(std::move(request)) {}

HttpRequestHandle::~HttpRequestHandle() {
    cancel();
}

HttpRequestHandle& HttpRequestHandle::operator=(HttpRequestHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        request_ = std::move(other.request_);
    }
    return *this;
}

void HttpRequestHandle::cancel() {
    // The member is emptied before the request's own cancel runs, so a repeated call finds null
    // and does nothing.
    if (request_) std::exchange(request_, nullptr)->cancel();
}

void HttpRequestHandle::detach() {
    request_ = nullptr;
}

bool HttpRequestHandle::isPending() const {
    return request_ && request_->isPending();
}

}  // namespace engine::net

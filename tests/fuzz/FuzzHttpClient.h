// An HTTP client for the fuzz targets of network answers: every request is answered at once
// with the response the target set, and the request is kept for the target to check. The
// answer reaches its callback when the target runs the main-thread queue.
#pragma once

#include <memory>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace fuzz {

class FuzzHttpClient : public engine::net::HttpClient {
  public:
    // Installs a new one as the game's client and returns it; the game's client owns it.
    static FuzzHttpClient& install();

    engine::net::HttpResponse answer;
    engine::net::HttpRequest lastRequest;

  protected:
    void start(const std::shared_ptr<engine::net::detail::PendingRequest>& request) override;
};

}  // namespace fuzz

// The HTTP client over libcurl: one worker thread drives every transfer through a multi
// handle, so requests run side by side and cancelling or shutting down wakes it at once.
// TLS certificates are checked (libcurl's defaults are left on); only http and https URLs,
// redirects followed up to 5 times.
#pragma once

#include <memory>

#include "engine/net/HttpClient.h"

namespace engine::net::curl {

class CurlHttpClient final : public HttpClient {
  public:
    CurlHttpClient();
    // Stops the worker, drops transfers in flight without calling back, and joins.
    ~CurlHttpClient() override;

  protected:
    void start(const std::shared_ptr<detail::PendingRequest>& request) override;

  private:
    struct Worker;
    std::shared_ptr<Worker> worker_;
};

}  // namespace engine::net::curl

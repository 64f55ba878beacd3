// What every libcurl transfer of the game shares, whether the client's worker drives it or a
// worker thread waits for it: the options (http and https only, certificates checked, the
// request's time limit), the body collected under the request's size cap, and the response.
#pragma once

#include <string>
#include <string_view>

#include <curl/curl.h>

#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine::net::curl {

// Global libcurl set-up, done once for the process and never undone.
void initCurlOnce();

// The schemes a redirect of a transfer that starts at `url` may go to, as libcurl takes them:
// after an https start only https, so no answer on the way can move the rest of the exchange
// to plain http.
const char* redirectProtocolsFor(std::string_view url);

class CurlTransfer {
  public:
    explicit CurlTransfer(const HttpRequest& request);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Null when libcurl could not make a handle.
    CURL* easy() const { return easy_; }
    // The response of a finished transfer, and the code its failure is logged under.
    HttpResponse finish(CURLcode result, core::LogCode& failureCode);

  private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);

    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::size_t cap_ = 0;
    std::string body_;
    bool tooLarge_ = false;
    char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine::net::curl

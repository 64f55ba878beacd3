// The blocking exchange over one libcurl easy handle.
#include "engine/net/BlockingFetch.h"

#include "engine/net/curl/CurlTransfer.h"

namespace engine::net {

namespace {

// libcurl calls this at least once a second while a transfer runs; non-zero aborts it.
int stopRequested(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

}  // namespace

HttpResponse fetchBlocking(const HttpRequest& request, const std::atomic<bool>* stop) {
    curl::CurlTransfer transfer(request);
    HttpResponse response;
    core::LogCode failureCode = core::LogCode::HttpFailed;
    if (!transfer.easy()) {
        response.error = "cannot create a transfer";
    } else {
        if (stop) {
            curl_easy_setopt(transfer.easy(), CURLOPT_XFERINFOFUNCTION, &stopRequested);
            curl_easy_setopt(transfer.easy(), CURLOPT_XFERINFODATA,
                             const_cast<std::atomic<bool>*>(stop));
            curl_easy_setopt(transfer.easy(), CURLOPT_NOPROGRESS, 0L);
        }
        response = transfer.finish(curl_easy_perform(transfer.easy()), failureCode);
    }
    response.tag = request.tag;
    if (!response.succeeded) {
        core::logWarning(failureCode, "http",
                         "download of " + request.url + " failed: " + response.error);
    }
    return response;
}

}  // namespace engine::net

// The blocking exchange over one libcurl easy handle.
#include "engine/net/BlockingFetch.h"

#include "engine/net/curl/CurlTransfer.h"

namespace engine::net {

HttpResponse fetchBlocking(const HttpRequest& request) {
    curl::CurlTransfer transfer(request);
    HttpResponse response;
    core::LogCode failureCode = core::LogCode::HttpFailed;
    if (!transfer.easy()) {
        response.error = "cannot create a transfer";
    } else {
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

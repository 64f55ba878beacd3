// The options and the answer handling of one libcurl easy handle.
#include "engine/net/curl/CurlTransfer.h"

#include <algorithm>
#include <mutex>

namespace engine::net::curl {

// Sets up a libcurl easy handle for one request, gathers the answer's body while the transfer runs
// and turns the outcome into an HttpResponse. The constructor sets the options, the caller drives
// the handle, libcurl feeds onBody() meanwhile, and finish() comes last with the result code.
// libcurl keeps pointers into both this object and the request, so both must stay in place until
// the transfer ends.
void initCurlOnce() {
    // Never cleaned up: transfers may run on worker threads for the life of the process, and
    // global cleanup is not safe while they might.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

const char* redirectProtocolsFor(std::string_view url) {
    constexpr std::string_view kSecure = "https:";
    const bool secure =
        url.size() >= kSecure.size() &&
        std::equal(kSecure.begin(), kSecure.end(), url.begin(), [](char want, char c) {
            return want == (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        });
    return secure ? "https" : "http,https";
}

CurlTransfer::CurlTransfer(const HttpRequest& r) : cap_(r.maxResponseBytes) {
    initCurlOnce();
    easy_ = curl_easy_init();
    if (!easy_) return;
    curl_easy_setopt(easy_, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // Addresses come from servers too (the promotion feed's pictures): nothing but the web.
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocolsFor(r.url));
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count()));
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "quintaro/1.0");
    for (const auto& line : r.headers)
        headers_ = curl_slist_append(headers_, line.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    if (r.method == HttpRequest::Method::Post) {
        // libcurl does not copy the body. The explicit size lets it contain zero bytes.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(r.body.size()));
    } else {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    }
}

CurlTransfer::~CurlTransfer() {
    // The handle goes first, since it still points at the header list.
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
}

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<CurlTransfer*>(user);
    std::size_t bytes = size * count;
    // Checked before appending, so body_ never exceeds the cap: with a cap of 10 and 8 bytes held,
    // 2 more fit and 3 abort the transfer.
    if (transfer->body_.size() + bytes > transfer->cap_) {
        transfer->tooLarge_ = true;
        return 0;  // makes libcurl abort with a write error
    }
    transfer->body_.append(data, bytes);
    return bytes;
}

HttpResponse CurlTransfer::finish(CURLcode result, core::LogCode& failureCode) {
    HttpResponse response;
    failureCode = core::LogCode::HttpFailed;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response.statusCode);
    // Tested before `result`, because the abort in onBody() also arrives as a libcurl error and
    // would be logged as HttpFailed.
    if (tooLarge_) {
        response.error = "the answer is larger than " + std::to_string(cap_) + " bytes";
        failureCode = core::LogCode::HttpBodyTooLarge;
        return response;
    }
    if (result != CURLE_OK) {
        response.error = error_[0] ? error_ : curl_easy_strerror(result);
        return response;
    }
    // Moved before the status is judged, so a 404 keeps its body. This empties body_, so finish()
    // works once per transfer.
    response.body = std::move(body_);
    response.succeeded = response.statusCode >= 200 && response.statusCode < 300;
    if (!response.succeeded) response.error = "HTTP status " + std::to_string(response.statusCode);
    return response;
}

}  // namespace engine::net::curl

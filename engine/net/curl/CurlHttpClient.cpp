// The libcurl backend. The worker thread owns every easy handle; the main thread only hands
// it new requests and wakes it. Callbacks never reach this thread: completions go through
// PendingRequest::complete, which queues them for the main thread.
#include "engine/net/curl/CurlHttpClient.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "engine/core/Log.h"
#include "engine/net/detail/PendingRequest.h"

namespace engine::net::curl {

namespace {

struct Transfer {
    std::shared_ptr<detail::PendingRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->request->request().maxResponseBytes) {
        transfer->tooLarge = true;
        return 0;  // makes libcurl abort with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

void initCurlOnce() {
    // Never cleaned up: other parts of the game use libcurl directly for the life of the
    // process, and global cleanup is not safe while they might.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlHttpClient::Worker {
    std::mutex mutex;
    std::vector<std::shared_ptr<detail::PendingRequest>> incoming;
    bool stopping = false;
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;  // worker thread only
    std::thread thread;

    Worker() : multi(curl_multi_init()) {
        thread = std::thread([this] { run(); });
    }

    void wake() { curl_multi_wakeup(multi); }

    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake();
        thread.join();
        // Dropped here, on the thread that destroys the client, not on the worker.
        for (auto& [easy, transfer] : transfers)
            curl_multi_remove_handle(multi, easy);
        transfers.clear();
        incoming.clear();
        curl_multi_cleanup(multi);
    }

    void run() {
        for (;;) {
            std::vector<std::shared_ptr<detail::PendingRequest>> fresh;
            {
                std::lock_guard lock(mutex);
                if (stopping) return;
                fresh.swap(incoming);
            }
            for (auto& request : fresh)
                begin(std::move(request));
            dropCancelled();
            int running = 0;
            curl_multi_perform(multi, &running);
            finishDone();
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    void begin(std::shared_ptr<detail::PendingRequest> request) {
        if (request->isCancelled()) return;
        auto transfer = std::make_unique<Transfer>();
        transfer->request = std::move(request);
        CURL* easy = curl_easy_init();
        if (!easy) {
            HttpResponse response;
            response.error = "cannot create a transfer";
            transfer->request->complete(std::move(response));
            return;
        }
        transfer->easy = easy;
        const HttpRequest& r = transfer->request->request();
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count()));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "quintaro/1.0");
        for (const auto& line : r.headers) {
            transfer->headers = curl_slist_append(transfer->headers, line.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        if (r.method == HttpRequest::Method::Post) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(r.body.size()));
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        curl_multi_add_handle(multi, easy);
        transfers.emplace(easy, std::move(transfer));
    }

    void dropCancelled() {
        for (auto it = transfers.begin(); it != transfers.end();) {
            if (it->second->request->isCancelled()) {
                curl_multi_remove_handle(multi, it->first);
                it = transfers.erase(it);
            } else {
                ++it;
            }
        }
    }

    void finishDone() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            auto it = transfers.find(easy);
            if (it == transfers.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            transfers.erase(it);
            curl_multi_remove_handle(multi, easy);
            finish(*transfer, result);
        }
    }

    static void finish(Transfer& transfer, CURLcode result) {
        HttpResponse response;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
        const std::size_t cap = transfer.request->request().maxResponseBytes;
        if (transfer.tooLarge) {
            response.error = "the answer is larger than " + std::to_string(cap) + " bytes";
            transfer.request->complete(std::move(response), core::LogCode::HttpBodyTooLarge);
            return;
        }
        if (result != CURLE_OK) {
            response.error = transfer.error[0] ? transfer.error : curl_easy_strerror(result);
        } else {
            response.body = std::move(transfer.body);
            response.succeeded = response.statusCode >= 200 && response.statusCode < 300;
            if (!response.succeeded)
                response.error = "HTTP status " + std::to_string(response.statusCode);
        }
        transfer.request->complete(std::move(response));
    }
};

CurlHttpClient::CurlHttpClient() {
    initCurlOnce();
    worker_ = std::make_shared<Worker>();
}

CurlHttpClient::~CurlHttpClient() {
    worker_->stop();
}

void CurlHttpClient::start(const std::shared_ptr<detail::PendingRequest>& request) {
    request->setAbortHook([weak = std::weak_ptr<Worker>(worker_)] {
        if (auto worker = weak.lock()) worker->wake();
    });
    {
        std::lock_guard lock(worker_->mutex);
        worker_->incoming.push_back(request);
    }
    worker_->wake();
}

}  // namespace engine::net::curl

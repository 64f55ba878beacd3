// The libcurl backend. The worker thread owns every easy handle; the main thread only hands
// it new requests and wakes it. Callbacks never reach this thread: completions go through
// PendingRequest::complete, which queues them for the main thread.
#include "engine/net/curl/CurlHttpClient.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/curl/CurlTransfer.h"
#include "engine/net/detail/PendingRequest.h"

namespace engine::net::curl {

namespace {

// Moves requests from the main thread to one worker thread that drives them all through a libcurl
// multi handle. start() queues a request under the mutex and wakes the worker; each round of run()
// takes the queue, begins those requests, drops cancelled ones, lets libcurl work and completes
// what has finished. A Transfer ties a request to its easy handle for as long as it is in flight.
struct Transfer {
    std::shared_ptr<detail::PendingRequest> request;
    // Declared after request because it is built from it, and destroyed before it, while the POST
    // body that libcurl reads in place still exists.
    CurlTransfer curl;

    explicit Transfer(std::shared_ptr<detail::PendingRequest> pending)
        : request(std::move(pending)), curl(request->request()) {}
};

}  // namespace

struct CurlHttpClient::Worker {
    std::mutex mutex;
    // Guarded by mutex, like stopping.
    std::vector<std::shared_ptr<detail::PendingRequest>> incoming;
    bool stopping = false;
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;  // worker thread only
    std::thread thread;

    Worker() : multi(curl_multi_init()) {
        // Started in the body, when every other member is ready for run() to use.
        thread = std::thread([this] { run(); });
    }

    void wake() { curl_multi_wakeup(multi); }

    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake();
        // The transfers and the multi handle may be touched from this thread only after the join.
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
                // Swapping keeps the lock short, so start() on the main thread does not wait for
                // libcurl's work.
                fresh.swap(incoming);
            }
            for (auto& request : fresh)
                begin(std::move(request));
            dropCancelled();
            int running = 0;
            curl_multi_perform(multi, &running);
            finishDone();
            // Sleeps until a socket is ready, a libcurl timer is due, a wake arrives or a second
            // passes. A wake sent earlier in the round is kept by libcurl and ends this poll at
            // once, so new requests and stopping are not missed.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    void begin(std::shared_ptr<detail::PendingRequest> request) {
        if (request->isCancelled()) return;
        auto transfer = std::make_unique<Transfer>(std::move(request));
        CURL* easy = transfer->curl.easy();
        if (!easy) {
            HttpResponse response;
            response.error = "cannot create a transfer";
            transfer->request->complete(std::move(response));
            return;
        }
        curl_multi_add_handle(multi, easy);
        // Keyed by the easy handle, which is all that libcurl's completion message gives
        // finishDone() to find the transfer by.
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
            // Both values are copied out first, since removing the handle invalidates the message.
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
        core::LogCode failureCode;
        HttpResponse response = transfer.curl.finish(result, failureCode);
        transfer.request->complete(std::move(response), failureCode);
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
    // Weak, because a caller's handle can keep the request alive after the client is gone, and
    // because the worker holds the request: a strong pointer would make a cycle.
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

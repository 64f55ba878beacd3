// The libcurl HTTP client against a real server on 127.0.0.1: answers arrive on the main
// thread when the queue runs, failures carry their cause, and a cancelled request or a dead
// owner never gets called back.
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/net/curl/CurlHttpClient.h"
#include "engine/net/curl/CurlTransfer.h"
#include "tests/engine/net/LoopbackHttpServer.h"
#include "tests/support/LogCapture.h"

using engine::core::LogCode;
using engine::core::MainThreadQueue;
using engine::net::HttpCallback;
using engine::net::HttpClient;
using engine::net::HttpRequest;
using engine::net::HttpRequestHandle;
using engine::net::HttpResponse;
using engine::net::curl::CurlHttpClient;
using tests::Reply;

namespace {

// A real-time limit only keeps a broken client from hanging the suite; no test measures time.
constexpr auto kPatience = std::chrono::seconds(20);

// Runs the main-thread queue as the director does once a frame, until `done`.
bool runFramesUntil(const std::function<bool()>& done) {
    // The condition is tested before the queue is run, so one that already holds returns at once
    // without delivering anything. The thread calling this plays the main thread, since callbacks
    // run inside runPending.
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        MainThreadQueue::shared().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Collects the answers and the threads they came in on. The callback from record() points back at
// this object, so it must stay where it is for as long as a callback can still run. There is no
// lock, because delivery happens on the thread that runs the queue.
struct Answers {
    std::vector<HttpResponse> responses;
    std::vector<std::thread::id> threads;

    HttpCallback record() {
        return [this](const HttpResponse& response) {
            // Stores a copy, so a test can read the answer after the callback has returned.
            responses.push_back(response);
            threads.push_back(std::this_thread::get_id());
        };
    }
    // Returns at once if an answer is already there, so it suits one request per object and does
    // not wait for a second one.
    bool waitForOne() {
        return runFramesUntil([this] { return !responses.empty(); });
    }
};

// Leaves the method at its default, which the first test sees arrive as GET; the POST test sets
// its own.
HttpRequest get(std::string url, std::string tag = "test") {
    HttpRequest request;
    request.url = std::move(url);
    request.tag = std::move(tag);
    return request;
}

class HttpClientTest : public testing::Test {
  protected:
    // The queue is shared by the whole process. Running it here, while client_ still exists, keeps
    // leftovers of one test out of the next.
    void TearDown() override { MainThreadQueue::shared().runPending(); }

    CurlHttpClient client_;
};

TEST_F(HttpClientTest, AGetDeliversTheAnswerOnTheMainThread) {
    std::string picture;
    // Runs through all 256 byte values 1024 times, zero included, so text handling or a stop at a
    // zero byte would show. At 256 KiB the body reaches libcurl's write callback in many pieces
    // that have to be joined in order.
    for (int i = 0; i < 256 * 1024; ++i)
        picture += static_cast<char>(i % 256);
    tests::LoopbackHttpServer server([&](const auto&) { return Reply{.body = picture}; });
    tests::LogCapture log;
    Answers answers;

    HttpRequest request = get(server.url("/pictures/3.png"), "picture-3");
    request.headers = {"X-Quintaro-Page: main"};
    // The handle has to be kept in a variable: letting it go cancels the request and its callback.
    HttpRequestHandle handle = client_.send(request, answers.record());
    EXPECT_TRUE(handle.isPending());
    // Once the server has seen the request an answer may already be on its way, yet nothing here
    // has run the queue, so the next check must find no callback made.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(answers.responses.empty()) << "answers wait for the main thread's queue";

    ASSERT_TRUE(answers.waitForOne());
    const HttpResponse& response = answers.responses[0];
    EXPECT_TRUE(response.succeeded);
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, picture);
    EXPECT_EQ(response.tag, "picture-3");
    EXPECT_EQ(response.error, "");
    EXPECT_EQ(answers.threads[0], std::this_thread::get_id());
    // The handle stops being pending through delivery alone, without a cancel.
    EXPECT_FALSE(handle.isPending());
    EXPECT_EQ(log.problems(), 0u);

    auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].target, "/pictures/3.png");
    EXPECT_EQ(received[0].header("X-Quintaro-Page"), "main");
    EXPECT_EQ(received[0].body, "");
}

TEST_F(HttpClientTest, FailuresCarryTheirCauseAndOneLogLine) {
    struct Case {
        const char* name;
        Reply reply;
        std::chrono::milliseconds timeout;
        // The largest body accepted, in bytes.
        std::size_t cap;
        std::optional<long> status;  // nullopt: not checked
        std::string body;
        LogCode code;
    };
    // Longer than kPatience, so outside the timeout case a failure has to come from the reply
    // itself; a client that merely sat out its timer would fail the wait first.
    const std::chrono::milliseconds normal{30000};
    // An HTTP error is a complete answer, so 404 and 503 keep their status, and the 404 its text.
    // A broken transfer delivers no body, not even the part that arrived, and has status 0 if no
    // status line came. The reset in mid-body allows 1 << 20 bytes because its 5000 would
    // otherwise break the 4096 cap and fail for the wrong reason; its status is left open. The
    // last case is over the cap by a single byte, 4097 against 4096.
    const Case cases[] = {
        {"not found",
         {Reply::Kind::Respond, 404, "no such page"},
         normal,
         4096,
         404,
         "no such page",
         LogCode::HttpFailed},
        {"server error",
         {Reply::Kind::Respond, 503, ""},
         normal,
         4096,
         503,
         "",
         LogCode::HttpFailed},
        {"reset before answering",
         {.kind = Reply::Kind::Reset},
         normal,
         4096,
         0,
         "",
         LogCode::HttpFailed},
        {"reset in the middle of the body",
         {Reply::Kind::ResetMidBody, 200, std::string(5000, 'x')},
         normal,
         1 << 20,
         std::nullopt,
         "",
         LogCode::HttpFailed},
        {"no answer in time",
         {Reply::Kind::Stall},
         std::chrono::milliseconds(300),
         4096,
         0,
         "",
         LogCode::HttpFailed},
        {"answer larger than the cap",
         {Reply::Kind::Respond, 200, std::string(4097, 'b')},
         normal,
         4096,
         200,
         "",
         LogCode::HttpBodyTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tests::LoopbackHttpServer server([&](const auto&) { return c.reply; });
        // A new capture for each case, so the counts below start from zero.
        tests::LogCapture log;
        Answers answers;
        HttpRequest request = get(server.url("/promo"), c.name);
        request.timeout = c.timeout;
        request.maxResponseBytes = c.cap;
        HttpRequestHandle handle = client_.send(request, answers.record());

        ASSERT_TRUE(answers.waitForOne());
        const HttpResponse& response = answers.responses[0];
        EXPECT_FALSE(response.succeeded);
        if (c.status) {
            EXPECT_EQ(response.statusCode, *c.status);
        }
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.tag, c.name);
        EXPECT_NE(response.error, "");
        EXPECT_EQ(log.count(c.code), 1u);
        // Together with the line above: one problem in all, and it has the expected code.
        EXPECT_EQ(log.problems(), 1u);
    }
}

TEST_F(HttpClientTest, FailsToReachAPortNobodyListensOn) {
    std::string url;
    {
        // Borrows a port from a server that is destroyed at the end of the block, which gives a
        // well-formed address with nobody behind it.
        tests::LoopbackHttpServer gone([](const auto&) { return Reply{}; });
        url = gone.url("/promo");
    }
    tests::LogCapture log;
    Answers answers;
    HttpRequestHandle handle = client_.send(get(url), answers.record());
    ASSERT_TRUE(answers.waitForOne());
    EXPECT_FALSE(answers.responses[0].succeeded);
    // No connection means no status line, so the status stays 0.
    EXPECT_EQ(answers.responses[0].statusCode, 0);
    EXPECT_EQ(log.count(LogCode::HttpFailed), 1u);
}

TEST_F(HttpClientTest, AnAnswerExactlyAtTheCapArrives) {
    tests::LoopbackHttpServer server(
        [](const auto&) { return Reply{.body = std::string(4096, 'c')}; });
    Answers answers;
    HttpRequest request = get(server.url("/"));
    // The cap is inclusive: 4096 bytes pass here, while 4097 fail in the table above.
    request.maxResponseBytes = 4096;
    HttpRequestHandle handle = client_.send(request, answers.record());
    ASSERT_TRUE(answers.waitForOne());
    EXPECT_TRUE(answers.responses[0].succeeded);
    EXPECT_EQ(answers.responses[0].body.size(), 4096u);
}

TEST_F(HttpClientTest, APostArrivesAsWritten) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> headers;
        std::string contentType;
    };
    // The length is given because the data starts with a zero byte; without it the string would
    // end there and be empty. The nine bytes are the four escapes and the five characters =&%20.
    std::string binary("\0\x01\xff\xfe=&%20", 9);
    // Characters such as &, +, % and the accented letters must arrive exactly as written, neither
    // encoded nor decoded. With no header of its own a POST goes out with the form type that
    // libcurl adds, and a Content-Type in the headers replaces it. An empty contentType here means
    // the type is not checked.
    const Case cases[] = {
        {"form, not percent-encoded",
         "name=Zoë Bär&mail=a+b@c.d&code=%41&empty=",
         {},
         "application/x-www-form-urlencoded"},
        {"raw JSON with headers",
         R"({"device": 7})",
         {"Content-Type: application/json", "X-Device: desktop"},
         "application/json"},
        {"binary", binary, {"Content-Type: application/octet-stream"}, "application/octet-stream"},
        {"large", std::string(300 * 1024, 'L'), {}, "application/x-www-form-urlencoded"},
        {"empty", "", {}, ""},
    };
    tests::LoopbackHttpServer server([](const auto&) { return Reply{.body = "stored"}; });
    // The server is shared by all the cases and keeps every request, so the total must grow by
    // exactly one a round; a request sent twice would show.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answers answers;
        HttpRequest request = get(server.url("/register"), c.name);
        request.method = HttpRequest::Method::Post;
        request.body = c.body;
        request.headers = c.headers;
        HttpRequestHandle handle = client_.send(request, answers.record());
        ASSERT_TRUE(answers.waitForOne());
        EXPECT_TRUE(answers.responses[0].succeeded);
        EXPECT_EQ(answers.responses[0].body, "stored");

        auto received = server.requests();
        ASSERT_EQ(received.size(), ++sent);
        const auto& arrived = received.back();
        EXPECT_EQ(arrived.method, "POST");
        EXPECT_EQ(arrived.body, c.body);
        // Counted in bytes: 9 for the binary body despite its leading zero, and an explicit 0 for
        // the empty one.
        EXPECT_EQ(arrived.header("Content-Length"), std::to_string(c.body.size()));
        if (!c.contentType.empty()) {
            EXPECT_EQ(arrived.header("Content-Type"), c.contentType);
        }
        for (const auto& line : c.headers) {
            auto colon = line.find(':');
            // Skips the colon and the one space after it, so the table's headers must be written
            // that way. In "X-Device: desktop" the colon is at 8, the name is the first 8
            // characters and the value starts at 10.
            EXPECT_EQ(arrived.header(line.substr(0, colon)), line.substr(colon + 2));
        }
    }
}

TEST_F(HttpClientTest, AnOwnerThatDiesBeforeDeliveryIsNeverCalled) {
    tests::LoopbackHttpServer server([](const auto&) { return Reply{.body = "late"}; });
    // Stands for any object that owns its request through a handle and may go away at any time.
    struct Page {
        HttpRequestHandle request;
    };
    int calls = 0;
    auto page = std::make_unique<Page>();
    page->request = client_.send(get(server.url("/")), [&calls](const auto&) { ++calls; });

    // The answer is already queued for the main thread when the page goes.
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Waits without running the queue, so that the answer stays undelivered while the page is
    // destroyed.
    while (MainThreadQueue::shared().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(MainThreadQueue::shared().empty());
    // Destroys the handle after the transfer has finished, when there is nothing left to stop but
    // the callback; the queue run that follows must pass it over.
    page.reset();
    MainThreadQueue::shared().runPending();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, CancellingStopsTheTransferAndItsCallback) {
    tests::LoopbackHttpServer server([](const tests::ReceivedRequest& request) {
        return request.target == "/stall" ? Reply{.kind = Reply::Kind::Stall}
                                          : Reply{.body = "fine"};
    });
    Answers cancelled, answered;
    // Kept as a variable because the same request is sent twice.
    HttpRequest stall = get(server.url("/stall"));

    HttpRequestHandle handle = client_.send(stall, cancelled.record());
    ASSERT_TRUE(server.waitForRequests(1));
    handle.cancel();
    EXPECT_FALSE(handle.isPending());
    // Shows that the connection itself was closed, not just that the callback was held back.
    ASSERT_TRUE(server.waitForAbandonedStalls(1)) << "the client hung up";

    // Sending into a handle cancels the request it held.
    handle = client_.send(stall, cancelled.record());
    // The server's counts add up over the whole test, so 2 means the second stall has arrived.
    // Replacing the handle before that could stop the request on its way, and the second hang-up
    // awaited below might never be seen.
    ASSERT_TRUE(server.waitForRequests(2));
    handle = client_.send(get(server.url("/fine")), answered.record());
    ASSERT_TRUE(server.waitForAbandonedStalls(2));

    ASSERT_TRUE(answered.waitForOne());
    EXPECT_EQ(answered.responses[0].body, "fine");
    // One more run, so that a callback left over from a cancelled request would still surface
    // before the check.
    MainThreadQueue::shared().runPending();
    EXPECT_TRUE(cancelled.responses.empty());
}

TEST_F(HttpClientTest, ACallbackMayDestroyItsOwner) {
    tests::LoopbackHttpServer server([](const auto&) { return Reply{.body = "bye"}; });
    struct Panel {
        HttpRequestHandle request;
    };
    auto panel = std::make_unique<Panel>();
    int calls = 0;
    panel->request = client_.send(get(server.url("/")), [&](const HttpResponse& response) {
        ++calls;
        // Destroys the handle of the request being delivered, from within its own callback. The
        // response must stay readable afterwards, which the next line checks, so it cannot be
        // stored in anything the handle takes down with it.
        panel.reset();
        EXPECT_EQ(response.body, "bye");
    });
    ASSERT_TRUE(runFramesUntil([&] { return calls > 0; }));
    // Runs the queue again to show that the answer is not delivered a second time.
    MainThreadQueue::shared().runPending();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(panel, nullptr);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsTransfersInFlight) {
    tests::LoopbackHttpServer server([](const auto&) { return Reply{.kind = Reply::Kind::Stall}; });
    auto client = std::make_unique<CurlHttpClient>();
    Answers answers;
    // Detached, so that no handle can cancel the request; what ends the transfer here is the
    // destruction of the client.
    client->send(get(server.url("/")), answers.record()).detach();
    ASSERT_TRUE(server.waitForRequests(1));
    client.reset();
    // The stalled server would never answer, so this hang-up can only come from the client's side.
    EXPECT_TRUE(server.waitForAbandonedStalls(1));
    MainThreadQueue::shared().runPending();
    EXPECT_TRUE(answers.responses.empty());
}

TEST(HttpClientInstance, RequestsSideBySideEachGetTheirOwnAnswer) {
    tests::LoopbackHttpServer server([](const tests::ReceivedRequest& request) {
        return Reply{.body = "answer " + request.target.substr(1)};
    });
    constexpr int kRequests = 24;
    Answers answers;
    for (int i = 0; i < kRequests; ++i) {
        // Fire and forget: a detached request still delivers.
        HttpClient::getInstance()
            .send(get(server.url("/" + std::to_string(i)), "tag " + std::to_string(i)),
                  answers.record())
            .detach();
    }
    // All 24 have to arrive, in whatever order the transfers finish.
    ASSERT_TRUE(runFramesUntil([&] { return answers.responses.size() == kRequests; }));
    for (const auto& response : answers.responses) {
        EXPECT_TRUE(response.succeeded);
        // Answers are matched by tag rather than by position. Request 7 asks for "/7" and is
        // tagged "tag 7": the server drops the slash and replies "answer 7", and substr(4) drops
        // "tag " to leave the same 7.
        EXPECT_EQ(response.body, "answer " + response.tag.substr(4));
    }
}

// A transfer that starts on https may be redirected to https only, so one answer on the way
// cannot move a feed or a picture to plain http; one that starts on http may go either way.
// (No loopback server here speaks TLS, so this is checked on the option the transfer sets.)
TEST(HttpRedirects, AfterAnHttpsStartOnlyHttps) {
    // The scheme counts in any mix of capitals, but the bare word "https" without "://" is not
    // one. The allowed value is a comma-separated list, the form libcurl takes for its redirect
    // protocols.
    const struct {
        const char* url;
        std::string_view allowed;
    } cases[] = {
        {"https://feed.example/getAdv_xml.php", "https"},
        {"HTTPS://feed.example/", "https"},
        {"HtTpS://feed.example/", "https"},
        {"http://127.0.0.1:8088/", "http,https"},
        {"https", "http,https"},  // no scheme at all: libcurl guesses http
        {"", "http,https"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(engine::net::curl::redirectProtocolsFor(c.url), c.allowed);
    }
}

}  // namespace

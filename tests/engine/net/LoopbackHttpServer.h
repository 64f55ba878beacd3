// A small HTTP/1.1 server on 127.0.0.1 (an ephemeral port) for the client's tests: one
// thread per connection, one request per connection, and answers that misbehave on purpose
// (never answering, resetting the connection). It records what it received.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tests {

struct ReceivedRequest {
    std::string method;
    std::string target;
    std::vector<std::string> headerLines;  // as sent, without the line ends
    std::string body;

    // The value of the first header called `name` (any case), or "" when there is none.
    std::string header(std::string_view name) const;
};

struct Reply {
    enum class Kind {
        Respond,       // status and body, then close
        Stall,         // read the request, then say nothing until the client gives up
        Reset,         // read the request, then reset the connection
        ResetMidBody,  // send the status line and part of the body, then reset
        StallMidBody,  // send the status line, the headers and part of the body, then wait
                       // silently until the client gives up
    };
    Kind kind = Kind::Respond;
    int status = 200;
    std::string body{};
};

class LoopbackHttpServer {
  public:
    using Handler = std::function<Reply(const ReceivedRequest&)>;

    explicit LoopbackHttpServer(Handler handler);
    // Closes every connection and joins the server's threads.
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string url(std::string_view path) const;
    std::vector<ReceivedRequest> requests() const;
    // Waits (bounded by real time, so a broken client cannot hang the test) until this many
    // requests have arrived / this many stalled connections were closed by the client.
    bool waitForRequests(std::size_t count);
    bool waitForAbandonedStalls(std::size_t count);

  private:
    void acceptLoop();
    void serve(int fd);
    bool readRequest(int fd, ReceivedRequest& request);
    bool waitReadable(int fd);
    // Reads until the client hangs up (true) or the server shuts down (false).
    bool drainUntilClosed(int fd);
    bool waitFor(const std::function<bool()>& done);

    Handler handler_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};  // written once on shutdown; every poll watches it
    int port_ = 0;
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> connections_;
    std::vector<ReceivedRequest> requests_;
    std::size_t abandonedStalls_ = 0;
};

}  // namespace tests

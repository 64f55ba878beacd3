// Plain POSIX sockets; every blocking wait also watches the shutdown pipe.
#include "tests/engine/net/LoopbackHttpServer.h"

#include <strings.h>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tests {

namespace {

// Limits only the waits of the test thread in `waitFor`. The server's own threads poll without a
// time limit and are ended through the wake pipe.
constexpr auto kWaitLimit = std::chrono::seconds(20);

bool sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // `send` may take only part of the data, so the loop goes on with the rest. MSG_NOSIGNAL
        // turns a write to a closed connection into an error return; the SIGPIPE it would
        // otherwise raise ends the process by default.
        ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Closing with a zero linger time sends RST instead of FIN.
void resetConnection(int fd) {
    linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

std::string statusLine(int status) {
    // Only 200 and 404 get their usual phrase; 503 becomes "HTTP/1.1 503 Status".
    const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Status";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
}

}  // namespace

std::string ReceivedRequest::header(std::string_view name) const {
    for (const auto& line : headerLines) {
        auto colon = line.find(':');
        // The colon must sit right after the name, so "Content" does not match "Content-Length".
        // Checking the length first also keeps the comparison inside the line.
        if (colon == name.size() && strncasecmp(line.data(), name.data(), name.size()) == 0) {
            auto start = line.find_first_not_of(' ', colon + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    // When a step of the setup fails, `port_` stays 0 and no thread is started. The destructor
    // therefore checks each descriptor and the thread before using them.
    if (pipe(wakeFds_) != 0) return;
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which `getsockname` reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, when the socket is already listening, so a client may connect as soon as the
    // constructor returns.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The byte is never read, so the pipe stays readable and this one write wakes every thread
    // that polls it, now or later.
    if (wakeFds_[1] >= 0) {
        char byte = 0;
        (void)!::write(wakeFds_[1], &byte, 1);
    }
    // Joined before the connections are collected, since this is the thread that adds to them.
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        // Moved out so that the joins happen without the lock. A connection thread may still need
        // `mutex_` to record its request, and joining it with the lock held would deadlock.
        connections.swap(connections_);
    }
    for (auto& thread : connections)
        thread.join();
    // Closed only after all threads have ended, because they poll these descriptors until then.
    for (int fd : {listenFd_, wakeFds_[0], wakeFds_[1]}) {
        if (fd >= 0) ::close(fd);
    }
}

std::string LoopbackHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<ReceivedRequest> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool LoopbackHttpServer::waitForRequests(std::size_t count) {
    return waitFor([&] { return requests_.size() >= count; });
}

bool LoopbackHttpServer::waitForAbandonedStalls(std::size_t count) {
    return waitFor([&] { return abandonedStalls_ >= count; });
}

bool LoopbackHttpServer::waitFor(const std::function<bool()>& done) {
    std::unique_lock lock(mutex_);
    // Runs `done` with `mutex_` held, so the conditions above read the shared members directly.
    // Returns false when the time is up and the condition still does not hold.
    return changed_.wait_for(lock, kWaitLimit, done);
}

bool LoopbackHttpServer::waitReadable(int fd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    for (;;) {
        int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        // Shutdown wins: when the wake pipe is readable the result is false even if `fd` has data.
        // A hang-up counts as readable so that the caller's `recv` gets to report it.
        return ready > 0 && !(fds[1].revents & POLLIN) && (fds[0].revents & (POLLIN | POLLHUP));
    }
}

void LoopbackHttpServer::acceptLoop() {
    while (waitReadable(listenFd_)) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // Finished threads stay in the list until the destructor joins them. The descriptor is
        // copied into the thread, which closes it.
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

bool LoopbackHttpServer::drainUntilClosed(int fd) {
    char sink[256];
    while (waitReadable(fd)) {
        // Zero means the client closed its side and a negative result an error such as a reset;
        // both count as hung up. Data that still arrives is thrown away.
        if (::recv(fd, sink, sizeof sink, 0) <= 0) return true;
    }
    return false;
}

bool LoopbackHttpServer::readRequest(int fd, ReceivedRequest& request) {
    std::string data;
    char buffer[16 * 1024];
    std::size_t headerEnd;
    // The header block may arrive in pieces, so the search for the blank line that ends it is
    // repeated after each read.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (!waitReadable(fd)) return false;
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(got));
    }
    std::string head = data.substr(0, headerEnd);
    // The last read may already have brought the start of the body; the 4 skips the blank line's
    // two line ends.
    std::string rest = data.substr(headerEnd + 4);
    std::size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    auto firstSpace = requestLine.find(' ');
    auto secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from index
    // 4, "/a".
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    // `lineEnd` is the line end just before the next header. At the last header `next` is npos,
    // which makes the count huge, and `substr` cuts it at the end of the text.
    while (lineEnd != std::string::npos) {
        std::size_t next = head.find("\r\n", lineEnd + 2);
        request.headerLines.push_back(head.substr(lineEnd + 2, next - lineEnd - 2));
        lineEnd = next;
    }

    std::string lengthText = request.header("Content-Length");
    std::size_t length = lengthText.empty() ? 0 : std::stoul(lengthText);
    // A client that sends this header may hold its body back until it is told to go on. If the
    // whole body is here already, no such answer is needed.
    if (request.header("Expect") == "100-continue" && rest.size() < length &&
        !sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n")) {
        return false;
    }
    while (rest.size() < length) {
        if (!waitReadable(fd)) return false;
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        rest.append(buffer, static_cast<std::size_t>(got));
    }
    request.body = std::move(rest);
    return true;
}

void LoopbackHttpServer::serve(int fd) {
    ReceivedRequest request;
    if (!readRequest(fd, request)) {
        ::close(fd);
        return;
    }
    // Called without the lock on the connection's own thread, so a handler may run for several
    // requests at once.
    Reply reply = handler_(request);
    {
        std::lock_guard lock(mutex_);
        // Recorded before any reply is sent, so a test that has its answer also finds the request
        // in `requests()`.
        requests_.push_back(request);
    }
    changed_.notify_all();

    switch (reply.kind) {
        case Reply::Kind::Respond:
            sendAll(fd,
                    statusLine(reply.status) +
                        "Content-Length: " + std::to_string(reply.body.size()) +
                        "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n" +
                        reply.body);
            ::shutdown(fd, SHUT_WR);
            // Closed once the client has read everything and hung up, so no unread bytes
            // turn the close into a reset.
            drainUntilClosed(fd);
            ::close(fd);
            break;
        case Reply::Kind::StallMidBody:
            // Announces twice the body it sends, for example 20 bytes for 10, so the client keeps
            // waiting for the rest. This needs a body that is not empty.
            sendAll(fd, statusLine(reply.status) +
                            "Content-Length: " + std::to_string(reply.body.size() * 2) +
                            "\r\nConnection: close\r\n\r\n" + reply.body);
            [[fallthrough]];
        case Reply::Kind::Stall: {
            bool abandoned = drainUntilClosed(fd);
            ::close(fd);
            // A stall that ended because the server shut down is not the client's doing and is not
            // counted.
            if (abandoned) {
                std::lock_guard lock(mutex_);
                ++abandonedStalls_;
            }
            changed_.notify_all();
            break;
        }
        case Reply::Kind::Reset:
            resetConnection(fd);
            break;
        case Reply::Kind::ResetMidBody:
            sendAll(fd, statusLine(reply.status) +
                            "Content-Length: " + std::to_string(reply.body.size() * 2) +
                            "\r\nConnection: close\r\n\r\n" + reply.body);
            resetConnection(fd);
            break;
    }
}

}  // namespace tests

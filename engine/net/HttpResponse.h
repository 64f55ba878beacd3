// What comes back from a request, delivered on the main thread.
#pragma once

#include <functional>
#include <string>

namespace engine::net {

struct HttpResponse {
    // The exchange completed with a 2xx status.
    bool succeeded = false;
    // 0 when no status line arrived (refused, reset, timed out).
    long statusCode = 0;
    // The answer's bytes, for error statuses too; empty when the transfer itself failed.
    std::string body;
    std::string tag;
    // Why it failed, for people; empty on success.
    std::string error;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

}  // namespace engine::net

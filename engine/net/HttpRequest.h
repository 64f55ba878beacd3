// What the game asks of the HTTP client: a GET or a POST, its headers and body, a tag that
// comes back in the response, a time limit and a cap on the answer's size.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace engine::net {

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;
    // Whole header lines, "Name: value", sent as written.
    std::vector<std::string> headers;
    // POST only, sent byte for byte: nothing is percent-encoded. Without a Content-Type
    // header it goes out as application/x-www-form-urlencoded, the form the game's servers read.
    std::string body;
    std::string tag;
    // For the whole exchange, connection included.
    std::chrono::milliseconds timeout{30000};
    // A larger answer is a failure (HttpBodyTooLarge), so a broken server cannot fill memory.
    std::size_t maxResponseBytes = 16 * 1024 * 1024;
};

}  // namespace engine::net

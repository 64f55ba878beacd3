// One HTTP exchange done on the calling thread, for worker threads that have nothing else to
// do while they wait (the promotion feed's pictures). The same rules as the HttpClient: http
// and https only, certificates checked, the request's time limit and size cap. Any thread
// but the main one, which must never wait for the network.
#pragma once

#include <atomic>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine::net {

// A failure is logged (HttpFailed or HttpBodyTooLarge) and comes back with succeeded false.
// When `stop` becomes true the transfer gives up within a fraction of a second, so a game that
// quits does not wait for a slow server.
HttpResponse fetchBlocking(const HttpRequest& request, const std::atomic<bool>* stop = nullptr);

}  // namespace engine::net

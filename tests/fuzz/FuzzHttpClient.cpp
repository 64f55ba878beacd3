// FuzzHttpClient: answers from memory, no transfer.
#include "tests/fuzz/FuzzHttpClient.h"

#include "engine/net/detail/PendingRequest.h"

namespace fuzz {

FuzzHttpClient& FuzzHttpClient::install() {
    auto client = std::make_unique<FuzzHttpClient>();
    // Taken before the move, which leaves `client` null; the reference stays usable for as long as
    // the installed client lives.
    FuzzHttpClient& installed = *client;
    engine::net::HttpClient::setInstance(std::move(client));
    return installed;
}

void FuzzHttpClient::start(const std::shared_ptr<engine::net::detail::PendingRequest>& request) {
    // Copied before completion, so the target can still inspect it afterwards.
    lastRequest = request->request();
    request->complete(answer);
}

}  // namespace fuzz

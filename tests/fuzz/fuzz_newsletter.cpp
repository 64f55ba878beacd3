// The newsletter sign-up: the address the user typed and the mailing list's answer. The first
// byte picks the answer's status, the rest up to the first newline is the address and what
// follows is the answer's body.
#include <cstddef>
#include <cstdint>

#include "KOVAS/information/KOVAS_Newsletter.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/MainThreadQueue.h"
#include "tests/fuzz/FuzzHttpClient.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

fuzz::FuzzHttpClient* g_client = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_client = &fuzz::FuzzHttpClient::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr long kStatuses[] = {200, 409, 500, 0};
    const long status = kStatuses[data[0] % 4];
    const std::string_view rest = fuzz::asText(data + 1, size - 1);
    const std::size_t newline = rest.find('\n');
    const std::string address(rest.substr(0, newline));
    g_client->answer = {};
    g_client->answer.statusCode = status;
    g_client->answer.succeeded = status == 200;
    if (newline != std::string_view::npos) g_client->answer.body = rest.substr(newline + 1);
    g_client->lastRequest = {};

    kovas::KOVAS_Newsletter newsletter;
    newsletter.setUrl("http://127.0.0.1/newsletter");
    newsletter.subscribe(address);
    engine::core::MainThreadQueue::shared().runPending();
    if (newsletter.isPending()) __builtin_trap();
    // Whatever was typed, the form holds its three fields and no more.
    const std::string& form = g_client->lastRequest.body;
    std::size_t fields = form.empty() ? 0 : 1;
    for (char c : form)
        fields += c == '&';
    if (!form.empty() && fields != 3) __builtin_trap();
    engine::core::AutoreleasePool::current().drain();
    return 0;
}

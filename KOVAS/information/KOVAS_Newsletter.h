// The newsletter sign-up: checks an e-mail address and posts it as a form to the mailing
// list's address. The answer comes back as a "NOTIFY_ResponseMessage" notification: subscribed
// (6000), already on the list (6002), or refused, malformed or not sent (6001). Main thread
// only.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "engine/net/HttpRequestHandle.h"

namespace engine::net {
struct HttpResponse;
}

namespace kovas {

class KOVAS_Newsletter {
  public:
    static constexpr std::size_t kMaxAddressLength = 150;

    // An address the list can take: at most 150 characters, an at sign that does not start it,
    // a dot after it, and at least five characters from the sign to the end.
    static bool checkMail(std::string_view text);

    // Sends `address` when it passes the check; a malformed one is answered 6001 at once and
    // sends nothing. A second call drops the answer of the first.
    void subscribe(const std::string& address);
    bool isPending() const { return request_.isPending(); }
    // The last failure had no answer at all (no network, nobody listening, timed out), as
    // opposed to the list refusing the address.
    bool wasUnreachable() const { return unreachable_; }

    // The sign-up address: the one set here, else the settings' "NEWSLETTER_URL", else the
    // build's.
    std::string getUrl() const;
    void setUrl(std::string url) { url_ = std::move(url); }
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

  private:
    void onAnswer(const engine::net::HttpResponse& response);

    engine::net::HttpRequestHandle request_;
    std::string url_;
    std::chrono::milliseconds timeout_{15000};
    bool unreachable_ = false;
};

}  // namespace kovas

// The sign-up request and how the list's answers map to the three notifications.
#include "KOVAS/information/KOVAS_Newsletter.h"

#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_BuildSettings.h"
#include "KOVAS/platform/KOVAS_NotifyResponse.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/storage/SettingsStore.h"
#include "engine/text/Utf8.h"

namespace kovas {

namespace {

// The list answers 409 for an address it has already.
constexpr long kStatusAlreadyListed = 409;
constexpr std::size_t kMaxAnswerBytes = 16 * 1024;

void notify(std::int32_t response) {
    engine::core::NotificationCenter::getInstance().postNotification(
        kNotifyResponseMessage, KOVAS_NotifyResponse::create(response, nullptr));
}

}  // namespace

bool KOVAS_Newsletter::checkMail(std::string_view text) {
    // In characters, as the entry field limits them: a letter outside ASCII is one of them.
    if (engine::text::characterCount(text) > kMaxAddressLength) return false;
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view domain = text.substr(at);
    return domain.find('.') != std::string_view::npos && engine::text::characterCount(domain) >= 5;
}

std::string KOVAS_Newsletter::getUrl() const {
    if (!url_.empty()) return url_;
    std::string fromSettings =
        engine::storage::SettingsStore::getInstance().getString("NEWSLETTER_URL", "");
    return fromSettings.empty() ? std::string(build::kNewsletterUrl) : fromSettings;
}

void KOVAS_Newsletter::subscribe(const std::string& address) {
    request_.cancel();
    unreachable_ = false;
    if (!checkMail(address)) {
        // A request the game refuses to make counts as a failed one.
        engine::core::logWarning(engine::core::LogCode::HttpFailed, "newsletter",
                                 "sign-up not sent: malformed e-mail address");
        notify(NOTIFY_RESPONSE_NEWSLETTER_FAILED);
        return;
    }
    engine::net::HttpRequest request;
    request.method = engine::net::HttpRequest::Method::Post;
    request.url = getUrl();
    // The address is typed by the user: encoded, so it cannot add fields to the form.
    request.body = "email=" + KOVAS_Bridge::percentEncode(address) + "&lang=" +
                   KOVAS_Bridge::percentEncode(KOVAS_LocalizedString("codicelingua", "")) +
                   "&appId=" +
                   KOVAS_Bridge::percentEncode(KOVAS_Bridge::sharedBridge()->getBundleIdentifier());
    request.tag = "newsletter";
    request.timeout = timeout_;
    request.maxResponseBytes = kMaxAnswerBytes;
    request_ = engine::net::HttpClient::getInstance().send(
        std::move(request), [this](const engine::net::HttpResponse& r) { onAnswer(r); });
}

void KOVAS_Newsletter::onAnswer(const engine::net::HttpResponse& response) {
    if (response.succeeded) {
        notify(NOTIFY_RESPONSE_NEWSLETTER_SUBSCRIBED);
        return;
    }
    if (response.statusCode == kStatusAlreadyListed) {
        notify(NOTIFY_RESPONSE_NEWSLETTER_ALREADY);
        return;
    }
    // The HTTP client has logged why.
    unreachable_ = response.statusCode == 0;
    notify(NOTIFY_RESPONSE_NEWSLETTER_FAILED);
}

}  // namespace kovas

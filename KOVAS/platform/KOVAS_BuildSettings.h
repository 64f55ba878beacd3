// The addresses and keys this build of the game talks to, in one place. Each value can be
// replaced at configure time without touching the code, for example
//     cmake -DCMAKE_CXX_FLAGS='-DQUINTARO_MAKER_SITE_URL=\"https://maker.example/apps\"'
// Keep real keys out of the repository: a release build passes them this way.
#pragma once

#include <string_view>

// The maker's web page opened from the main page; the game adds "?appid=...&source=main".
#ifndef QUINTARO_MAKER_SITE_URL
#define QUINTARO_MAKER_SITE_URL "https://www.velmora.example/apps"
#endif

// The maker's pages and details shown on the information panel: its social pages (the
// Facebook one both as the app's link and as the web page the browser falls back to), its
// privacy policy, the contact address and the name and year of the about line.
#ifndef QUINTARO_MAKER_INSTAGRAM_URL
#define QUINTARO_MAKER_INSTAGRAM_URL "https://www.instagram.com/velmora.example"
#endif
#ifndef QUINTARO_MAKER_FACEBOOK_APP_LINK
#define QUINTARO_MAKER_FACEBOOK_APP_LINK "fb://page/000000000000000"
#endif
#ifndef QUINTARO_MAKER_FACEBOOK_URL
#define QUINTARO_MAKER_FACEBOOK_URL "https://www.facebook.com/velmora.example"
#endif
#ifndef QUINTARO_MAKER_PRIVACY_URL
#define QUINTARO_MAKER_PRIVACY_URL "https://www.velmora.example/privacy"
#endif
#ifndef QUINTARO_MAKER_SITE_LABEL
#define QUINTARO_MAKER_SITE_LABEL "www.velmora.example"
#endif
#ifndef QUINTARO_MAKER_CONTACT
#define QUINTARO_MAKER_CONTACT "hello@velmora.example"
#endif
#ifndef QUINTARO_MAKER_NAME
#define QUINTARO_MAKER_NAME "Velmora"
#endif
#ifndef QUINTARO_COPYRIGHT_YEAR
#define QUINTARO_COPYRIGHT_YEAR "2026"
#endif

// Scheme and host of the service that hands out analytics user identifiers; the game adds the
// path "/mailing/get_amplitude_id.php".
#ifndef QUINTARO_IDENTIFIER_SERVICE_URL
#define QUINTARO_IDENTIFIER_SERVICE_URL "https://services.velmora.example"
#endif

// The store's web page of an app, followed by the app's bundle identifier. The desktop opens
// store links ("market://details?id=...") here, in the browser.
#ifndef QUINTARO_STORE_WEB_PAGE
#define QUINTARO_STORE_WEB_PAGE "https://play.google.com/store/apps/details?id="
#endif

// The analytics service key: 32 lower-case hexadecimal digits. The default is a dummy that no
// service accepts.
#ifndef QUINTARO_ANALYTICS_KEY
#define QUINTARO_ANALYTICS_KEY "00000000000000000000000000000000"
#endif

// The store page of the app promoted from the main page and the puzzle pages. Every theme shows
// its own promotion picture, and all of them lead here.
#ifndef QUINTARO_PROMOTED_APP_LINK
#define QUINTARO_PROMOTED_APP_LINK "market://details?id=com.velmora.rocketkid"
#endif

// The bundle identifier the desktop build reports (Android asks its Java part).
#ifndef QUINTARO_BUNDLE_ID
#define QUINTARO_BUNDLE_ID "com.velmora.quintaro"
#endif

// The promotion feed's server: an https address ending in "/", to which the game adds the
// documents' paths ("getConfig_xml.php" and the others). Empty, as here, asks no server: the
// game then shows what it kept from the last feed it read, or its placeholder picture. The
// settings file's "PROMOTION_SERVER_URL" and the desktop's --promotion-server replace it.
#ifndef QUINTARO_PROMOTION_SERVER_URL
#define QUINTARO_PROMOTION_SERVER_URL ""
#endif

// This app's identifier in the promotion service, sent with the requests; the feed's entries
// that name it are not shown. The settings file's "PROMOTION_APP_ID" replaces it.
#ifndef QUINTARO_PROMOTION_APP_ID
#define QUINTARO_PROMOTION_APP_ID "com.velmora.quintaro"
#endif

// The "configRange" value with which the promotion server switches the promotion pop-up on;
// any other value, or none, switches it off. The server's configuration must use the same.
#ifndef QUINTARO_PROMOTION_POPUP_CODE
#define QUINTARO_PROMOTION_POPUP_CODE 7
#endif

// The mailing list's sign-up address: the e-mail address is posted to it as the form field
// "email" (with "lang" and "appId"). The settings file's "NEWSLETTER_URL" replaces it. The
// placeholder here answers nobody, so a build without the real one reports a network failure.
#ifndef QUINTARO_NEWSLETTER_URL
#define QUINTARO_NEWSLETTER_URL "https://newsletter.velmora.example/subscribe"
#endif

namespace kovas::build {

inline constexpr std::string_view kMakerSiteUrl = QUINTARO_MAKER_SITE_URL;
inline constexpr std::string_view kMakerInstagramUrl = QUINTARO_MAKER_INSTAGRAM_URL;
inline constexpr std::string_view kMakerFacebookAppLink = QUINTARO_MAKER_FACEBOOK_APP_LINK;
inline constexpr std::string_view kMakerFacebookUrl = QUINTARO_MAKER_FACEBOOK_URL;
inline constexpr std::string_view kMakerPrivacyUrl = QUINTARO_MAKER_PRIVACY_URL;
inline constexpr std::string_view kMakerSiteLabel = QUINTARO_MAKER_SITE_LABEL;
inline constexpr std::string_view kMakerContact = QUINTARO_MAKER_CONTACT;
inline constexpr std::string_view kMakerName = QUINTARO_MAKER_NAME;
inline constexpr std::string_view kCopyrightYear = QUINTARO_COPYRIGHT_YEAR;
inline constexpr std::string_view kIdentifierServiceUrl = QUINTARO_IDENTIFIER_SERVICE_URL;
inline constexpr std::string_view kIdentifierServicePath = "/mailing/get_amplitude_id.php";
inline constexpr std::string_view kStoreWebPage = QUINTARO_STORE_WEB_PAGE;
inline constexpr std::string_view kAnalyticsKey = QUINTARO_ANALYTICS_KEY;
inline constexpr std::string_view kBundleId = QUINTARO_BUNDLE_ID;
inline constexpr std::string_view kPromotedAppLink = QUINTARO_PROMOTED_APP_LINK;
inline constexpr std::string_view kPromotionServerUrl = QUINTARO_PROMOTION_SERVER_URL;
inline constexpr std::string_view kPromotionAppId = QUINTARO_PROMOTION_APP_ID;
inline constexpr std::string_view kNewsletterUrl = QUINTARO_NEWSLETTER_URL;
inline constexpr int kPromotionPopupCode = QUINTARO_PROMOTION_POPUP_CODE;

static_assert(kAnalyticsKey.size() == 32, "the analytics key has 32 hexadecimal digits");

}  // namespace kovas::build

// A platform answer carried through the notification centre as the payload of
// "NOTIFY_ResponseMessage" (for instance: the photo permission was granted).
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"

namespace kovas {

// Plain integers, as the Java part and the observers know them.
enum enNotifyResponse : std::int32_t {
    NOTIFY_RESPONSE_PHOTO_PERMISSION_GRANTED = 4000,
    NOTIFY_RESPONSE_PHOTO_PERMISSION_1 = 4001,
    NOTIFY_RESPONSE_PHOTO_PERMISSION_2 = 4002,
    NOTIFY_RESPONSE_PHOTO_PERMISSION_3 = 4003,
    // The platform could not put a drawing handed to the gallery there.
    NOTIFY_RESPONSE_PICTURE_NOT_SAVED = 4100,
    // The newsletter sign-up: the address was taken, it was refused (or could not be sent),
    // it was on the list already.
    NOTIFY_RESPONSE_NEWSLETTER_SUBSCRIBED = 6000,
    NOTIFY_RESPONSE_NEWSLETTER_FAILED = 6001,
    NOTIFY_RESPONSE_NEWSLETTER_ALREADY = 6002,
};

inline constexpr const char* kNotifyResponseMessage = "NOTIFY_ResponseMessage";

class KOVAS_NotifyResponse : public engine::core::Ref {
  public:
    // Autoreleased; `object` is retained while the response lives and may be null.
    static KOVAS_NotifyResponse* create(std::int32_t response, engine::core::Ref* object);

    std::int32_t getResponse() const { return response_; }
    engine::core::Ref* getObject() const { return object_.get(); }

  private:
    KOVAS_NotifyResponse(std::int32_t response, engine::core::Ref* object)
        : response_(response), object_(object) {}

    std::int32_t response_;
    engine::core::RefPtr<engine::core::Ref> object_;
};

}  // namespace kovas

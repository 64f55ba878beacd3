// Platform answers as notification payloads.
#include "KOVAS/platform/KOVAS_NotifyResponse.h"

namespace kovas {

KOVAS_NotifyResponse* KOVAS_NotifyResponse::create(std::int32_t response,
                                                   engine::core::Ref* object) {
    return engine::core::autoreleasedOrNull(new KOVAS_NotifyResponse(response, object), true);
}

}  // namespace kovas

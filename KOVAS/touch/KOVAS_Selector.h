// The callback pair every framework widget fires: a target object and one of its methods that
// takes the sender. It counts as set only when both halves are there; an unset one is skipped.
// The target is not retained: a page owns its widgets, so it outlives their callbacks.
#pragma once

#include <type_traits>

#include "engine/core/Ref.h"

namespace kovas {

using KOVAS_SenderMethod = void (engine::core::Ref::*)(engine::core::Ref* sender);

// Turns a method of any Ref-derived class into the pair's method type:
//     button->setSelectorRelease(this, KOVAS_selector(&mainPageLayer::onPlay));
template <typename T>
KOVAS_SenderMethod KOVAS_selector(void (T::*method)(engine::core::Ref*)) {
    static_assert(std::is_base_of_v<engine::core::Ref, T>, "targets are engine objects");
    return static_cast<KOVAS_SenderMethod>(method);
}

class KOVAS_Selector {
  public:
    KOVAS_Selector() = default;
    KOVAS_Selector(engine::core::Ref* target, KOVAS_SenderMethod method)
        : target_(target), method_(method) {}

    bool isSet() const { return target_ != nullptr && method_ != nullptr; }
    // Calls target->method(sender) when set; does nothing otherwise.
    void fire(engine::core::Ref* sender) const {
        if (isSet()) (target_->*method_)(sender);
    }
    void clear() { *this = KOVAS_Selector(); }

    engine::core::Ref* getTarget() const { return target_; }
    KOVAS_SenderMethod getMethod() const { return method_; }

  private:
    engine::core::Ref* target_ = nullptr;
    KOVAS_SenderMethod method_ = nullptr;
};

}  // namespace kovas

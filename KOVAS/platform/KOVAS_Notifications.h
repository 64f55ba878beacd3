// The names of the game's broadcasts through the engine's notification centre.
#pragma once

namespace kovas {

// Posted without payload as the app goes to the background and as the last step of its return.
inline constexpr const char* kNotifyEnterBackground = "NOTIFY_EnterBackground";
inline constexpr const char* kNotifyEnterForeground = "NOTIFY_EnterForeground";
// Posted without payload by a modal layer as it enters: presses in progress end unfired.
inline constexpr const char* kNotifyDisablePropagateEvent = "NOTIFY_DisablePropagateEvent";

}  // namespace kovas

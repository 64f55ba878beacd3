#include "engine/input/EventDispatcher.h"

namespace engine::input {

void EventDispatcher::dispatch(const InputEvent&) {}
void EventDispatcher::pauseEventListenersForTarget(scene::Node*, bool) {}
void EventDispatcher::resumeEventListenersForTarget(scene::Node*, bool) {}
void EventDispatcher::removeEventListenersForTarget(scene::Node*, bool) {}

}  // namespace engine::input

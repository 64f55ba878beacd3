// Delivers touches and keys to listeners. (Placeholder interface; the full dispatcher with
// listener priorities and swallowing replaces it.)
#pragma once

#include "engine/input/InputEvent.h"

namespace engine::scene {
class Node;
}

namespace engine::input {

class EventDispatcher {
  public:
    void dispatch(const InputEvent& event);
    void pauseEventListenersForTarget(scene::Node* target, bool recursive);
    void resumeEventListenersForTarget(scene::Node* target, bool recursive);
    void removeEventListenersForTarget(scene::Node* target, bool recursive);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

  private:
    bool enabled_ = true;
};

}  // namespace engine::input

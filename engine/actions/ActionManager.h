// Runs every node's actions once per frame. Actions belong to their node: they pause while it
// is off stage and stop with its cleanup. A node may be removed or destroyed by the last
// callback of its own action; the manager keeps it alive until that step has ended.
#pragma once

#include <cstddef>
#include <vector>

namespace engine::scene {
class Node;
}

namespace engine::actions {

class Action;

class ActionManager {
  public:
    ~ActionManager();

    // Retains the action and starts it at the next update, so an instant action given to a
    // node runs on the next frame rather than inside the call.
    void addAction(Action* action, scene::Node* target, bool paused);
    void removeAction(Action* action);
    // Stops the first running action of `target` with this tag.
    void removeActionByTag(int tag, const scene::Node* target);
    void removeAllActionsFromTarget(const scene::Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const scene::Node* target) const;
    // Counts every action not yet done, repeat-forever ones included.
    std::size_t getNumberOfRunningActionsInTarget(const scene::Node* target) const;

    void pauseTarget(const scene::Node* target);
    void resumeTarget(const scene::Node* target);

    void update(float dt);

  private:
    struct Entry {
        Action* action;
        scene::Node* target;
        bool started = false;
        bool removed = false;
        bool stopped = false;
    };
    struct TargetState {
        const scene::Node* target;
        bool paused;
    };

    bool isPaused(const scene::Node* target) const;
    void compact();

    std::vector<Entry> entries_;
    std::vector<TargetState> paused_;
    bool updating_ = false;
};

}  // namespace engine::actions

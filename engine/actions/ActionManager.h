// Runs every node's actions once per frame. Actions belong to their node: they pause while it
// is off stage and stop with its cleanup. A node may be removed or destroyed by the last
// callback of its own action; the manager keeps it alive until that step has ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::scene {
class Node;
}

namespace engine::actions {

class Action;

class ActionManager {
  public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Retains the action and starts it at the next update, so an instant action given to a
    // node runs on the next frame rather than inside the call. One added while the actions
    // are being updated (by a callback) waits for the next frame's update.
    void addAction(Action* action, scene::Node* target, bool paused);
    void removeAction(Action* action);
    // Stops the first running action of `target` with this tag.
    void removeActionByTag(int tag, const scene::Node* target);
    // Also forgets that the target was paused: a node that runs an action afterwards says
    // again whether it is on stage.
    void removeAllActionsFromTarget(const scene::Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const scene::Node* target) const;
    // Counts every action not yet done, repeat-forever ones and not yet started ones included.
    std::size_t getNumberOfRunningActionsInTarget(const scene::Node* target) const;

    void pauseTarget(const scene::Node* target);
    void resumeTarget(const scene::Node* target);
    bool isTargetPaused(const scene::Node* target) const;

    void update(float dt);

  private:
    struct Entry {
        Action* action;
        std::uint64_t addedInUpdate;
        bool started = false;
        bool removed = false;
    };
    // The actions of one node in the order they were run. Targets are kept in the order of
    // their first action, so a frame steps nodes in a fixed order.
    struct Target {
        scene::Node* node;
        std::vector<Entry> entries;
        bool paused = false;
        bool dropped = false;
    };

    Target* find(const scene::Node* node) const;
    Target& obtain(const scene::Node* node);
    // Takes the removed entries out of `target` (and the target out of the index when it
    // holds nothing more) and hands their actions to `dead`.
    void sweepTarget(Target& target, std::vector<Action*>& dead);
    // Outside an update, applies removals at once; during one, at its end.
    void sweepOrDefer(Target& target);
    void sweepAll();
    static void stopAndRelease(Entry& entry, std::vector<Action*>& dead);
    static void releaseAll(const std::vector<Action*>& dead);

    std::vector<std::unique_ptr<Target>> targets_;
    std::unordered_map<const scene::Node*, Target*> index_;
    std::uint64_t updateSerial_ = 0;
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace engine::actions

// The scene-graph node: transform, children ordered by z and arrival, tags, visibility,
// opacity and colour, the enter/exit life cycle, and the node's own actions and timers.
// Main thread only. Children are retained by their parent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine::actions {
class Action;
}
namespace engine::render {
class Renderer;
}

namespace engine::scene {

class Grid;

class Node : public core::Ref {
  public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;

    // --- Hierarchy -----------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    // Moves the child to `z` and makes it the newest of that z, even when z does not change.
    virtual void reorderChild(Node* child, int localZOrder);

    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // The scene this node is in, or null.
    class Scene* getScene() const;

    // --- Identity ------------------------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    // --- Transform -----------------------------------------------------------------------
    virtual void setPosition(const core::Vec2& position);
    void setPosition(float x, float y) { setPosition(core::Vec2(x, y)); }
    const core::Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }

    // Normalised: (0, 0) bottom-left, (1, 1) top-right of the content box.
    virtual void setAnchorPoint(const core::Vec2& anchor);
    const core::Vec2& getAnchorPoint() const { return anchor_; }
    core::Vec2 getAnchorPointInPoints() const;
    // Layers and scenes place themselves as if anchored at (0, 0), whatever their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const core::Size& size);
    const core::Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // The X scale; meaningful as "the" scale only when X and Y are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise positive, never normalised.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    // An extra 3D transform applied around the anchor after scale, skew and rotation: the
    // orbit camera and the flip transitions turn nodes with it.
    void setAdditionalTransform(const core::Mat4& transform);
    void clearAdditionalTransform();
    bool hasAdditionalTransform() const { return hasAdditional_; }

    core::Mat4 getNodeToParentTransform() const;
    core::AffineTransform getNodeToParentAffineTransform() const;
    core::Mat4 getNodeToWorldTransform() const;
    core::AffineTransform getNodeToWorldAffineTransform() const;
    core::AffineTransform getWorldToNodeAffineTransform() const;
    core::Vec2 convertToNodeSpace(const core::Vec2& world) const;
    core::Vec2 convertToWorldSpace(const core::Vec2& local) const;
    // The same, measured from the anchor point instead of the content origin.
    core::Vec2 convertToNodeSpaceAR(const core::Vec2& world) const;
    core::Vec2 convertToWorldSpaceAR(const core::Vec2& local) const;
    // The content rectangle after this node's own transform, as a box in parent space.
    virtual core::Rect getBoundingBox() const;

    // --- Order ---------------------------------------------------------------------------
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // --- Appearance ----------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Opacity and colour stay with the node unless cascading is switched on for it; then the
    // displayed value of each descendant is multiplied by this node's displayed value.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return realOpacity_; }
    std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const core::Color3B& color);
    const core::Color3B& getColor() const { return realColor_; }
    const core::Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Called by a cascading parent when its displayed values change.
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(const core::Color3B& parentColor);

    // --- Life cycle ----------------------------------------------------------------------
    // Overrides must chain to the base. Entering runs parent first, then children; exiting
    // runs children first. getParent() is still valid inside onExit.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions and timers of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- Drawing -------------------------------------------------------------------------
    // Draws children with z < 0, then this node, then the rest. `parentTransform` is the
    // model-view of the parent; a render texture passes the identity, so a node visited
    // there is drawn with its own local transform only.
    virtual void visit(render::Renderer& renderer, const core::Mat4& parentTransform,
                       std::uint32_t flags);
    virtual void draw(render::Renderer& renderer, const core::Mat4& transform, std::uint32_t flags);
    void sortAllChildren();
    // While a node holds a grid it is drawn through the grid's moved tiles (Grid.h); null
    // takes the grid away.
    void setGrid(Grid* grid);
    Grid* getGrid() const { return grid_.get(); }

    // --- Actions -------------------------------------------------------------------------
    actions::Action* runAction(actions::Action* action);
    void stopAllActions();
    void stopAction(actions::Action* action);
    void stopActionByTag(int tag);
    actions::Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Timers --------------------------------------------------------------------------
    // Timers wait while the node is off stage and end with its cleanup.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Asking again while one with the same key is pending does not postpone it.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Freezes or unfreezes this node's actions, timers and event listeners.
    void pause();
    void resume();

  protected:
    Node();
    virtual bool init() { return true; }
    void setRunningState(bool running) { running_ = running; }

  private:
    void visitPicture(render::Renderer& renderer, const core::Mat4& transform, std::uint32_t flags);
    void insertChild(Node* child, int z);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void markTransformDirty();
    void propagateOpacity();
    void propagateColor();

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool reorderDirty_ = false;

    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;

    core::Vec2 position_;
    core::Vec2 anchor_;
    core::Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    float skewX_ = 0.f, skewY_ = 0.f;
    bool ignoreAnchor_ = false;
    core::Mat4 additional_;
    bool hasAdditional_ = false;
    mutable core::Mat4 transform_;
    mutable bool transformDirty_ = true;

    int localZOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;

    bool visible_ = true;
    std::uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    core::Color3B realColor_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    bool running_ = false;
    core::RefPtr<Grid> grid_;
};

}  // namespace engine::scene

// Node: the element of the scene graph. Position, anchor, content size, scale, rotation,
// visibility, colour and opacity, z-order, tag and name, children, actions and timers,
// the enter/exit life cycle, coordinate conversion and bounding boxes.
//
// Coordinates are design points with the origin at the bottom left and y up. A node's
// position is where its anchor point sits in the parent's space; the anchor is a fraction
// (0..1) of the content size and is also the pivot of scale and rotation. Nodes marked
// setAnchorIsPivotOnly(true) (layers and scenes) put their bottom-left corner at the
// position instead and use the anchor only as the pivot.
//
// Ownership: nodes are held by std::shared_ptr; a parent owns its children, getParent()
// is a plain back pointer. Create nodes with std::make_shared (or a class's create()) so
// that the action manager can keep a node alive while its own action removes it.
//
// Life cycle: a node is "running" while it is in the running scene. Adding a child to a
// running node calls the child's onEnter and then onEnterTransitionDidFinish at once;
// removing it calls onExit. A node that is not running has its actions and timers paused
// (they never run while it is detached) and they resume when it enters again. Removal
// with clean-up (the default) also stops them for good.
//
// Drawing (visit) concatenates the parent's transform with the node's cached local
// transform; only the RenderTarget touches SDL, so everything here works without a window.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/gfx/Action.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Geometry.h"

namespace engine {

class RenderTarget;

// What visit() hands down the tree: the parent's world transform and the colour and
// opacity that cascade from it.
struct DrawState {
  AffineTransform world;  // node-to-design-space transform of the node being drawn
  Color3B color;          // the node's displayed (cascaded) colour
  uint8_t opacity = 255;  // the node's displayed (cascaded) opacity
};

class Node : public std::enable_shared_from_this<Node> {
 public:
  static constexpr int kInvalidTag = -1;

  static std::shared_ptr<Node> create();
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // ---- Geometry -------------------------------------------------------------------------
  void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }

  void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchor_; }
  // The anchor in the node's own points (anchor × content size).
  Vec2 getAnchorPointInPoints() const;
  void setAnchorIsPivotOnly(bool on);
  bool isAnchorPivotOnly() const { return anchorPivotOnly_; }

  // Sizes may be negative (a box dragged left or down); bounding boxes come out normalised.
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }

  void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  void setScaleX(float scaleX);
  void setScaleY(float scaleY);
  // The x scale (the common one when both are equal).
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  // Degrees, clockwise.
  void setRotation(float degrees);
  float getRotation() const { return rotation_; }

  // The transform from this node's space to its parent's (cached; rebuilt when a geometry
  // property changes).
  const AffineTransform& getLocalTransform() const;
  // To design space, through every ancestor (a detached node's parent chain ends early).
  AffineTransform getWorldTransform() const;
  AffineTransform getInverseWorldTransform() const;
  Vec2 toNodeSpace(const Vec2& worldPoint) const;
  Vec2 toWorldSpace(const Vec2& nodePoint) const;

  // The content box (0, 0, width, height) in the parent's space; normalised.
  Rect getBoundingBox() const;
  // The content box in design space.
  Rect getWorldBoundingBox() const;

  // ---- Visibility, colour, opacity -------------------------------------------------------
  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  // This node and every ancestor visible (a hidden ancestor hides everything below it).
  bool isVisibleInTree() const;

  // A multiplicative tint. With cascading on (the default) it multiplies into the
  // children's displayed colour as well.
  virtual void setColor(const Color3B& color) { color_ = color; }
  const Color3B& getColor() const { return color_; }
  virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
  uint8_t getOpacity() const { return opacity_; }
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  // The colour and opacity the node is drawn with: its own times what cascades from its
  // ancestors.
  Color3B getDisplayedColor() const;
  uint8_t getDisplayedOpacity() const;

  // ---- Tree -------------------------------------------------------------------------------
  // Adds `child` at z-order `z` (higher in front; equal z keeps the order of adding).
  // A child that already has a parent is refused with a log line (use reparent()).
  void addChild(const std::shared_ptr<Node>& child);
  void addChild(const std::shared_ptr<Node>& child, int z);
  void addChild(const std::shared_ptr<Node>& child, int z, int tag);
  void addChild(const std::shared_ptr<Node>& child, int z, const std::string& name);

  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);  // the first child with the tag
  void removeChildByName(const std::string& name, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  // Moves this node, alive and with its actions, under `newParent` at z-order `z`. If the
  // node stays inside the running scene it is not exited and entered again.
  void reparent(Node* newParent, int z);

  // Direct children only; nullptr when there is none.
  std::shared_ptr<Node> getChildByTag(int tag) const;
  std::shared_ptr<Node> getChildByName(const std::string& name) const;
  // The whole subtree below this node, depth first in drawing order; the first match.
  std::shared_ptr<Node> findChildByTag(int tag) const;
  std::shared_ptr<Node> findChildByName(const std::string& name) const;

  // In drawing order: by z-order, then the order of adding.
  const std::vector<std::shared_ptr<Node>>& getChildren() const;
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }

  void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZ_; }
  void reorderChild(Node* child, int z);

  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }
  // A pointer the node carries for its owner; never dereferenced or freed by the node.
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }

  // ---- Life cycle -------------------------------------------------------------------------
  // Overrides call the base (which enters or exits the children) first.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExit();
  bool isRunning() const { return running_; }
  // Stops this node's and every descendant's actions and timers for good.
  virtual void cleanup();

  // ---- Actions --------------------------------------------------------------------------
  // Starts `action` on this node and returns it.
  template <class A>
  std::shared_ptr<A> runAction(std::shared_ptr<A> action) {
    runActionBase(action);
    return action;
  }
  void stopAction(const std::shared_ptr<Action>& action);
  void stopActionByTag(int tag);
  void stopAllActions();
  std::shared_ptr<Action> getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // ---- Timers (on the director's scheduler, paused while the node is not running) -------
  // Calls update(dt) every frame.
  void scheduleUpdate(int priority = 0);
  void unscheduleUpdate();
  virtual void update(float /*dt*/) {}
  // A keyed timer: scheduling a key again replaces it.
  void schedule(const std::string& key, UpdateCallback fn, float interval,
                unsigned repeat = Scheduler::kRepeatForever, float delay = 0.0f);
  void scheduleOnce(const std::string& key, UpdateCallback fn, float delay);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();

  // ---- Drawing ----------------------------------------------------------------------------
  // Draws this subtree: nothing when hidden; otherwise the children with z < 0, the node
  // itself (draw), then the other children. `parent` is the parent's state.
  virtual void visit(RenderTarget& target, const DrawState& parent);
  // Draws the node itself with its own state (world transform, displayed colour and
  // opacity). The plain node draws nothing.
  virtual void draw(RenderTarget& /*target*/, const DrawState& /*self*/) {}
  // The state this node draws with, given its parent's.
  DrawState childState(const DrawState& parent) const;

 protected:
  void markTransformDirty() { transformDirty_ = true; }

 private:
  void runActionBase(const std::shared_ptr<Action>& action);
  void insertChild(const std::shared_ptr<Node>& child, int z);
  void detachChild(size_t index, bool cleanup, bool callExit);
  void sortChildren() const;
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  Vec2 position_;
  Vec2 anchor_;
  bool anchorPivotOnly_ = false;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  mutable AffineTransform localTransform_;
  mutable bool transformDirty_ = true;

  bool visible_ = true;
  Color3B color_;
  uint8_t opacity_ = 255;
  bool cascadeColor_ = true;
  bool cascadeOpacity_ = true;

  Node* parent_ = nullptr;
  mutable std::vector<std::shared_ptr<Node>> children_;
  mutable bool childrenDirty_ = false;
  int localZ_ = 0;
  uint64_t arrival_ = 0;  // order of adding, breaks ties of equal z
  int tag_ = kInvalidTag;
  std::string name_;
  void* userData_ = nullptr;
  bool running_ = false;
  bool entered_ = false;  // onEnterTransitionDidFinish has run since the last onEnter
};

}  // namespace engine

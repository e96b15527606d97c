/*
 * Maintains a tree in which parents own children through shared pointers and children point back
 * with a raw pointer, so insertChild, detachChild and reparent must change both sides together.
 * Geometry setters and z-order changes only mark cached data stale; the next read rebuilds the
 * transform or sorts the children, even inside const getters. The running flag spreads down the
 * tree through onEnter and onExit and decides whether actions and timers, registered elsewhere
 * under the node's pointer, run or wait. visit carries transform, colour and opacity from parent
 * to child while drawing.
 */
#include "engine/gfx/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/gfx/ActionManager.h"

namespace engine {
namespace {

// One counter serves all nodes, so a child that is removed and added again gets a higher number
// and goes behind its equals in the list, which draws it in front of them.
uint64_t nextArrival() {
  static uint64_t counter = 0;
  return ++counter;
}

Scheduler& scheduler() { return Director::getInstance()->getScheduler(); }

}  // namespace

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node() {
  // A child may outlive this node when someone else holds it, so its back pointer must not be left
  // dangling.
  for (auto& child : children_) child->parent_ = nullptr;
  ActionManager::getInstance()->removeAllActionsFromTarget(this);
  // The update timer's callback captures a raw this, so it must be gone before the object is.
  scheduler().unscheduleAllForTarget(this);
}

// ---- Geometry ---------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
  position_ = position;
  transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
  anchor_ = anchor;
  transformDirty_ = true;
}

Vec2 Node::getAnchorPointInPoints() const {
  return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

void Node::setAnchorIsPivotOnly(bool on) {
  anchorPivotOnly_ = on;
  transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
  contentSize_ = size;
  transformDirty_ = true;
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  transformDirty_ = true;
}

void Node::setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
void Node::setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  transformDirty_ = true;
}

const AffineTransform& Node::getLocalTransform() const {
  if (transformDirty_) {
    // Translate the anchor to the origin, scale, rotate clockwise (y up), then move the
    // anchor to the position.
    const float radians = rotation_ * static_cast<float>(M_PI) / 180.0f;
    // Positive degrees turn clockwise because of the signs below: at 90, cs is 0 and sn is 1, so
    // at scale 1 the point (1, 0) goes to (0, -1), from right to down.
    const float cs = std::cos(radians), sn = std::sin(radians);
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    const Vec2 ap = getAnchorPointInPoints();
    // Take a 100 by 50 node at (10, 20) with a centre anchor and no scale or rotation. Normally
    // its corner lands at (-40, -5). With pivot-only, the anchor is placed at (60, 45), so the
    // corner lands at (10, 20).
    const Vec2 at = anchorPivotOnly_ ? position_ + ap : position_;
    t.tx = at.x - (t.a * ap.x + t.c * ap.y);
    t.ty = at.y - (t.b * ap.x + t.d * ap.y);
    localTransform_ = t;
    transformDirty_ = false;
  }
  return localTransform_;
}

AffineTransform Node::getWorldTransform() const {
  AffineTransform t = getLocalTransform();
  // Each ancestor multiplies from the left because its transform applies after those below it. The
  // product is not cached, so every call walks up to the root.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getLocalTransform() * t;
  return t;
}

AffineTransform Node::getInverseWorldTransform() const { return getWorldTransform().inverted(); }

Vec2 Node::toNodeSpace(const Vec2& worldPoint) const {
  return getInverseWorldTransform().apply(worldPoint);
}

Vec2 Node::toWorldSpace(const Vec2& nodePoint) const {
  return getWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
  return getLocalTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::getWorldBoundingBox() const {
  return getWorldTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- Visibility, colour, opacity ---------------------------------------------------------

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->visible_) return false;
  }
  return true;
}

Color3B Node::getDisplayedColor() const {
  // The recursion ends at the first parent that does not cascade, and nothing above that parent
  // counts either. visit follows the same rule by resetting what it hands down, so the two must
  // change together.
  if (parent_ && parent_->cascadeColor_) return mulColor(color_, parent_->getDisplayedColor());
  return color_;
}

uint8_t Node::getDisplayedOpacity() const {
  if (parent_ && parent_->cascadeOpacity_) {
    return mulChannel(opacity_, parent_->getDisplayedOpacity());
  }
  return opacity_;
}

// ---- Tree -------------------------------------------------------------------------------

void Node::addChild(const std::shared_ptr<Node>& child) { addChild(child, 0); }

void Node::addChild(const std::shared_ptr<Node>& child, int z, int tag) {
  // Set before the add, so that the child's onEnter can already read its tag when this node is
  // running.
  if (child) child->tag_ = tag;
  addChild(child, z);
}

void Node::addChild(const std::shared_ptr<Node>& child, int z, const std::string& name) {
  if (child) child->name_ = name;
  addChild(child, z);
}

void Node::addChild(const std::shared_ptr<Node>& child, int z) {
  if (!child) {
    log("Node: addChild with no child ignored");
    return;
  }
  if (child->parent_) {
    log("Node: addChild of a node that already has a parent refused (tag %d, name \"%s\")",
        child->tag_, child->name_.c_str());
    return;
  }
  // The walk starts at this node, so it catches adding a node to itself as well as adding the
  // parentless root of this very tree.
  for (const Node* n = this; n; n = n->parent_) {
    if (n == child.get()) {
      log("Node: addChild would make a cycle; refused");
      return;
    }
  }
  insertChild(child, z);
  // The child is linked by now, so its onEnter can reach its parent. Under a node that is not
  // running it waits until that node's own onEnter.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::insertChild(const std::shared_ptr<Node>& child, int z) {
  child->parent_ = this;
  child->localZ_ = z;
  child->arrival_ = nextArrival();
  children_.push_back(child);
  childrenDirty_ = true;
}

// Unlinks last: onExit and cleanup run while the child still has its parent and its place in the
// list. With cleanup false, its actions and timers are only paused by onExit and can resume under
// another parent.
void Node::detachChild(size_t index, bool cleanup, bool callExit) {
  std::shared_ptr<Node> child = children_[index];  // alive until we are done with it
  if (running_ && callExit) child->onExit();
  if (cleanup) child->cleanup();
  // onExit may have changed the children: find the child again.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) {
      detachChild(i, cleanup, true);
      return;
    }
  }
}

void Node::removeChildByTag(int tag, bool cleanup) {
  std::shared_ptr<Node> child = getChildByTag(tag);
  if (child) removeChild(child.get(), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  std::shared_ptr<Node> child = getChildByName(name);
  if (child) removeChild(child.get(), cleanup);
}

// Takes children from the back, so erasing shifts no others, and reads the size afresh each round
// because an onExit may change the list.
void Node::removeAllChildren(bool cleanup) {
  while (!children_.empty()) detachChild(children_.size() - 1, cleanup, true);
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reparent(Node* newParent, int z) {
  if (!newParent) {
    log("Node: reparent to no parent ignored");
    return;
  }
  for (const Node* n = newParent; n; n = n->parent_) {
    if (n == this) {
      log("Node: reparent under its own subtree refused");
      return;
    }
  }
  // The new parent has to share the existing ownership. A second shared pointer built from the raw
  // this would delete the node twice.
  std::shared_ptr<Node> self = weak_from_this().lock();  // alive during the move
  if (!self) {
    log("Node: reparent of a node not held by a shared pointer refused");
    return;
  }
  const bool wasRunning = running_;
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), self));
    parent_ = nullptr;
  }
  newParent->insertChild(self, z);
  // Only a change of running state triggers life cycle calls; from running to running, or stopped
  // to stopped, there are none. The move is already done, so onExit sees the new parent.
  if (wasRunning && !newParent->running_) {
    onExit();
  } else if (!wasRunning && newParent->running_) {
    onEnter();
    onEnterTransitionDidFinish();
  }
}

std::shared_ptr<Node> Node::getChildByTag(int tag) const {
  for (const auto& child : getChildren()) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

std::shared_ptr<Node> Node::getChildByName(const std::string& name) const {
  for (const auto& child : getChildren()) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

std::shared_ptr<Node> Node::findChildByTag(int tag) const {
  for (const auto& child : getChildren()) {
    if (child->tag_ == tag) return child;
    if (auto found = child->findChildByTag(tag)) return found;
  }
  return nullptr;
}

std::shared_ptr<Node> Node::findChildByName(const std::string& name) const {
  for (const auto& child : getChildren()) {
    if (child->name_ == name) return child;
    if (auto found = child->findChildByName(name)) return found;
  }
  return nullptr;
}

void Node::sortChildren() const {
  if (!childrenDirty_) return;
  std::stable_sort(children_.begin(), children_.end(),
                   [](const std::shared_ptr<Node>& l, const std::shared_ptr<Node>& r) {
                     // Sorts by z first, then arrival: the pairs (1, 3), (0, 5), (0, 4) come out
                     // as (0, 4), (0, 5), (1, 3).
                     if (l->localZ_ != r->localZ_) return l->localZ_ < r->localZ_;
                     return l->arrival_ < r->arrival_;
                   });
  childrenDirty_ = false;
}

// Returns the live list, not a copy. Adding or removing a child while looping over it invalidates
// the iterators, which is why the life cycle methods copy it first.
const std::vector<std::shared_ptr<Node>>& Node::getChildren() const {
  sortChildren();
  return children_;
}

void Node::setLocalZOrder(int z) {
  if (parent_) {
    parent_->reorderChild(this, z);
  } else {
    // Holds only until the node is added, since insertChild overwrites it with the z passed to
    // addChild.
    localZ_ = z;
  }
}

void Node::reorderChild(Node* child, int z) {
  if (!child || child->parent_ != this) {
    log("Node: reorderChild of a node that is not a child ignored");
    return;
  }
  // The arrival number stays as it was, so a child moved to another z and back returns to its old
  // place among its equals.
  child->localZ_ = z;
  childrenDirty_ = true;
}

// ---- Life cycle ---------------------------------------------------------------------------

void Node::onEnter() {
  // Set before the children enter, so that a child added from one of their onEnter calls enters at
  // once; the loop's running test then keeps it from entering twice.
  running_ = true;
  resumeSchedulerAndActions();
  // A copy: an onEnter may add or remove children (added ones enter by themselves).
  const std::vector<std::shared_ptr<Node>> children = getChildren();
  for (const auto& child : children) {
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onEnterTransitionDidFinish() {
  entered_ = true;
  const std::vector<std::shared_ptr<Node>> children = getChildren();
  for (const auto& child : children) {
    // A child added while this node entered has had its call already.
    if (child->parent_ == this && child->running_ && !child->entered_) {
      child->onEnterTransitionDidFinish();
    }
  }
}

void Node::onExit() {
  pauseSchedulerAndActions();
  // Cleared before the children exit, so a child added from one of their onExit calls is not
  // entered.
  running_ = false;
  entered_ = false;
  const std::vector<std::shared_ptr<Node>> children = getChildren();
  for (const auto& child : children) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  // Copied because a cleanup override may change the list; drawing order does not matter here, so
  // nothing is sorted.
  const std::vector<std::shared_ptr<Node>> children = children_;
  for (const auto& child : children) child->cleanup();
}

void Node::pauseSchedulerAndActions() {
  scheduler().pauseTarget(this);
  ActionManager::getInstance()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
  scheduler().resumeTarget(this);
  ActionManager::getInstance()->resumeTarget(this);
}

// ---- Actions ------------------------------------------------------------------------------

void Node::runActionBase(const std::shared_ptr<Action>& action) {
  if (!action) {
    log("Node: runAction with no action ignored");
    return;
  }
  // The last argument makes the action start paused on a node that is not running; onEnter resumes
  // it.
  ActionManager::getInstance()->addAction(action, this, !running_);
}

void Node::stopAction(const std::shared_ptr<Action>& action) {
  // An action that runs on another node is left alone.
  if (action && action->getTarget() == this)
    ActionManager::getInstance()->removeAction(action.get());
}

void Node::stopActionByTag(int tag) { ActionManager::getInstance()->removeActionByTag(tag, this); }

void Node::stopAllActions() { ActionManager::getInstance()->removeAllActionsFromTarget(this); }

std::shared_ptr<Action> Node::getActionByTag(int tag) const {
  return ActionManager::getInstance()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
  return ActionManager::getInstance()->getNumberOfRunningActions(this);
}

// ---- Timers ---------------------------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
  scheduler().scheduleUpdate(this, priority, [this](float dt) { update(dt); });
  // A timer set before the node enters is held back here until onEnter resumes the target.
  if (!running_) scheduler().pauseTarget(this);
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::schedule(const std::string& key, UpdateCallback fn, float interval, unsigned repeat,
                    float delay) {
  scheduler().schedule(this, key, std::move(fn), interval, repeat, delay);
  if (!running_) scheduler().pauseTarget(this);
}

void Node::scheduleOnce(const std::string& key, UpdateCallback fn, float delay) {
  schedule(key, std::move(fn), 0, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }

void Node::unscheduleAllCallbacks() {
  scheduler().unscheduleAllForTarget(this);
  if (!running_) scheduler().pauseTarget(this);
}

// ---- Drawing --------------------------------------------------------------------------------

DrawState Node::childState(const DrawState& parent) const {
  DrawState self;
  self.world = parent.world * getLocalTransform();
  self.color = mulColor(color_, parent.color);
  self.opacity = mulChannel(opacity_, parent.opacity);
  return self;
}

void Node::visit(RenderTarget& target, const DrawState& parent) {
  if (!visible_) return;
  const DrawState self = childState(parent);
  DrawState down = self;
  // White and 255 are the neutral factors. Only the state handed down is reset; the node itself
  // still draws with what it inherited.
  if (!cascadeColor_) down.color = Color3B::white();
  if (!cascadeOpacity_) down.opacity = 255;
  const auto& children = getChildren();
  // The index carries over from the first loop to the second, which relies on the sorted order.
  // With z of -1, 0 and 2, the first loop stops at index 1, the node draws, and the other two
  // follow in front.
  size_t i = 0;
  for (; i < children.size() && children[i]->localZ_ < 0; ++i) children[i]->visit(target, down);
  draw(target, self);
  for (; i < children.size(); ++i) children[i]->visit(target, down);
}

}  // namespace engine

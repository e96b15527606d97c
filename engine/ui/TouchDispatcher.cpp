/*
 * Offers each new touch to the registered targets and routes its later events to those that
 * claimed it. touchBegan() walks a sorted snapshot of the handlers and records claimers under the
 * touch id; moves, ends and cancels all pass through deliver(), which walks a copy of that claimer
 * list. Callbacks may register, unregister or cancel in the middle of a walk, so both loops look a
 * target up again by pointer and serial before calling it.
 */
#include "engine/ui/TouchDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/gfx/Node.h"
#include "engine/gfx/SceneNode.h"

namespace engine::ui {
namespace {

// Numbers every node of the tree under `node` in the order visit() draws them.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, size_t>& order) {
  const auto& children = node->getChildren();
  size_t i = 0;
  // Relies on the children being sorted by local z-order. A node with children at -1 and 2 is
  // numbered second, between them.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
    numberInDrawOrder(children[i].get(), order);
  }
  // The map's size is the next free number, so numbering carries on across several roots.
  order.emplace(node, order.size());
  for (; i < children.size(); ++i) numberInDrawOrder(children[i].get(), order);
}

const void* runningScene() { return Director::getInstance()->getRunningScene().get(); }

// True while the director runs a transition between two scenes.
bool inTransition() {
  auto scene = std::dynamic_pointer_cast<SceneNode>(Director::getInstance()->getRunningScene());
  // A running scene counts as a transition when it names a scene other than itself as its target.
  return scene && scene->getTargetScene() != scene;
}

const Node* rootOf(const Node* node) {
  while (node->getParent() != nullptr) node = node->getParent();
  return node;
}

}  // namespace

TouchTarget::~TouchTarget() { TouchDispatcher::instance().removeHandler(this); }

TouchDispatcher& TouchDispatcher::instance() {
  // Never deleted, so targets destroyed during program exit can still unregister.
  static TouchDispatcher* dispatcher = new TouchDispatcher();
  return *dispatcher;
}

void TouchDispatcher::resetForTests() {
  TouchDispatcher& d = instance();
  // Drops touches without telling their claimers. The serial counter keeps running, so old serials
  // do not come back.
  d.handlers_.clear();
  d.touches_.clear();
}

bool TouchDispatcher::isNodeShown(const Node* node) {
  return node != nullptr && node->isVisibleInTree();
}

void TouchDispatcher::addTargetedHandler(TouchTarget* target, int priority, bool swallows,
                                         Node* node) {
  if (target == nullptr) return;
  for (Handler& h : handlers_) {
    // An update keeps the serial, so the target keeps any touch it has claimed and its place in
    // registration order.
    if (h.target == target) {
      h.priority = priority;
      h.swallows = swallows;
      h.node = node;
      return;
    }
  }
  handlers_.push_back(Handler{target, priority, swallows, node, nextSerial_++});
}

void TouchDispatcher::removeHandler(TouchTarget* target) {
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                 [target](const Handler& h) { return h.target == target; }),
                  handlers_.end());
  for (auto& [id, active] : touches_) {
    auto& c = active.claimers;
    c.erase(std::remove_if(c.begin(), c.end(),
                           [target](const Claimer& cl) { return cl.target == target; }),
            c.end());
  }
}

bool TouchDispatcher::hasHandler(const TouchTarget* target) const {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [target](const Handler& h) { return h.target == target; });
}

std::vector<TouchDispatcher::Handler> TouchDispatcher::orderedHandlers() const {
  std::unordered_map<const Node*, size_t> drawOrder;
  std::vector<const Node*> numberedRoots;
  for (const Handler& h : handlers_) {
    if (h.node == nullptr) continue;
    const Node* root = rootOf(h.node);
    // Each tree is numbered once, however many handlers it holds.
    if (std::find(numberedRoots.begin(), numberedRoots.end(), root) == numberedRoots.end()) {
      numberedRoots.push_back(root);
      numberInDrawOrder(root, drawOrder);
    }
  }
  std::vector<Handler> ordered = handlers_;
  std::stable_sort(ordered.begin(), ordered.end(), [&](const Handler& a, const Handler& b) {
    // For example, a handler without a node at priority -1 comes before two node handlers at
    // priority 0, and of those the one drawn 7th comes before the one drawn 3rd.
    if (a.priority != b.priority) return a.priority < b.priority;
    if ((a.node != nullptr) != (b.node != nullptr)) return a.node != nullptr;
    if (a.node != nullptr) return drawOrder[a.node] > drawOrder[b.node];  // front-most first
    return a.serial < b.serial;
  });
  return ordered;
}

const TouchDispatcher::Handler* TouchDispatcher::find(const TouchTarget* target,
                                                       uint64_t serial) const {
  for (const Handler& h : handlers_) {
    // The serial tells a current registration from an earlier one by the same target, or by
    // another object at the same address. The result points into handlers_ and is good only until
    // that list changes.
    if (h.target == target && h.serial == serial) return &h;
  }
  return nullptr;
}

void TouchDispatcher::touchBegan(int id, const Vec2& location) {
  // A second began for a live id means we missed its end: finish the old one first.
  if (touches_.count(id) != 0) touchCancelled(id, touches_[id].touch.location);
  if (inTransition()) return;

  ActiveTouch active;
  active.scene = runningScene();
  active.touch.id = id;
  active.touch.location = location;
  active.touch.previousLocation = location;
  active.touch.startLocation = location;
  // Stored before any handler is asked, so a handler can already see the touch as active or cancel
  // it.
  touches_[id] = active;

  for (const Handler& h : orderedHandlers()) {
    if (find(h.target, h.serial) == nullptr) continue;  // removed by an earlier handler
    if (h.node != nullptr && (!h.node->isRunning() || !isNodeShown(h.node))) continue;
    const Touch touch = active.touch;
    if (!h.target->onTouchBegan(touch)) continue;
    auto it = touches_.find(id);
    if (it == touches_.end()) break;  // cancelled from inside the handler
    // A handler that unregistered itself while claiming is not recorded, but its swallow flag
    // still ends the walk below.
    if (find(h.target, h.serial) != nullptr) {
      it->second.claimers.push_back(Claimer{h.target, h.serial});
    }
    if (h.swallows) break;
  }
  auto it = touches_.find(id);
  // Forgets a touch nobody claimed; its later events then find no entry and stop at once in
  // deliver().
  if (it != touches_.end() && it->second.claimers.empty()) touches_.erase(it);
}

void TouchDispatcher::deliver(int id, const Vec2& location, Phase phase) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  it->second.touch.previousLocation = it->second.touch.location;
  it->second.touch.location = location;
  const Touch touch = it->second.touch;
  // Copied because callbacks can change the stored list, and the entry itself may be erased just
  // below.
  const std::vector<Claimer> claimers = it->second.claimers;
  if (it->second.scene != runningScene()) phase = Phase::Cancelled;  // begun in another scene
  // A finished touch leaves the map before its callbacks run, so they see the id as inactive and
  // may begin a new touch with it.
  if (phase != Phase::Moved) touches_.erase(it);

  for (const Claimer& c : claimers) {
    if (find(c.target, c.serial) == nullptr) continue;
    if (phase == Phase::Moved) {
      // Skip a claimer that let go of the touch during this delivery.
      auto now = touches_.find(id);
      // A callback ended or cancelled the touch during this move, so the remaining claimers get no
      // move after that.
      if (now == touches_.end()) return;
      const auto& list = now->second.claimers;
      if (std::none_of(list.begin(), list.end(),
                       [&](const Claimer& x) { return x.target == c.target; })) {
        continue;
      }
      c.target->onTouchMoved(touch);
    } else if (phase == Phase::Ended) {
      c.target->onTouchEnded(touch);
    } else {
      c.target->onTouchCancelled(touch);
    }
  }
}

void TouchDispatcher::touchMoved(int id, const Vec2& location) {
  deliver(id, location, Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, const Vec2& location) {
  deliver(id, location, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id, const Vec2& location) {
  deliver(id, location, Phase::Cancelled);
}

void TouchDispatcher::cancelAllTouches() {
  // Ids and locations are collected first because each cancel erases from touches_, which would
  // invalidate a loop over the map.
  std::vector<std::pair<int, Vec2>> live;
  for (const auto& [id, active] : touches_) live.emplace_back(id, active.touch.location);
  for (const auto& [id, at] : live) touchCancelled(id, at);
}

}  // namespace engine::ui

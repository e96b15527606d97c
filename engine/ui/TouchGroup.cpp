/*
 * Acts as a single touch handler for a whole tree of widgets. A starting touch is hit-tested front
 * to back, and the widget found is kept in target_, which receives the press events until the
 * touch ends. Containers between that widget and the group see the events first and may take the
 * touch over once. target_ is shared ownership, so the pressed widget lives through the touch even
 * if it leaves the tree.
 */
#include "engine/ui/TouchGroup.h"

#include "engine/ui/WidgetLookup.h"

namespace engine::ui {
namespace {

// Front-most touchable widget under `point` inside `node`'s subtree: the reverse of the
// drawing order (children in front of their parent first).
Widget* frontMostAt(const Node* node, const Vec2& point) {
  // A hidden node or a disabled widget ends the search for its whole subtree, not just for itself.
  if (!node->isVisible()) return nullptr;
  const auto* widget = dynamic_cast<const Widget*>(node);
  if (widget != nullptr && !widget->isEnabled()) return nullptr;
  // Nothing outside a clipping widget's box can be touched through it.
  if (widget != nullptr && widget->isClippingEnabled() &&
      !widget->getWorldBoundingBox().containsPoint(point)) {
    return nullptr;
  }
  const auto& children = node->getChildren();
  size_t front = children.size();
  // Splits the z-sorted children at zero. With z-orders -1, 0 and 2, front is 1: the children at 2
  // and 0 are tried, then the widget itself, then the child at -1, which is drawn behind it.
  while (front > 0 && children[front - 1]->getLocalZOrder() >= 0) {
    --front;
  }
  for (size_t i = children.size(); i > front; --i) {
    if (Widget* hit = frontMostAt(children[i - 1].get(), point)) return hit;
  }
  if (widget != nullptr && widget->isTouchEnabled() && widget->hitTest(point)) {
    return const_cast<Widget*>(widget);
  }
  for (size_t i = front; i > 0; --i) {
    if (Widget* hit = frontMostAt(children[i - 1].get(), point)) return hit;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<TouchGroup> TouchGroup::create() { return std::make_shared<TouchGroup>(); }

TouchGroup::TouchGroup() { setAnchorIsPivotOnly(true); }

void TouchGroup::addWidget(const std::shared_ptr<Widget>& widget) { addChild(widget); }

std::shared_ptr<Widget> TouchGroup::getWidgetByName(const std::string& name) const {
  for (const auto& child : getChildren()) {
    if (auto found = findWidget(child.get(), name)) return found;
  }
  return nullptr;
}

void TouchGroup::setTouchPriority(int priority) {
  priority_ = priority;
  // The dispatcher updates the existing entry, so a touch in progress stays claimed. A group that
  // is not running just stores the value for onEnter().
  if (isRunning()) TouchDispatcher::instance().addTargetedHandler(this, priority_, true, this);
}

void TouchGroup::setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }

Widget* TouchGroup::widgetAt(const Vec2& worldPoint) const {
  const auto& children = getChildren();
  for (size_t i = children.size(); i > 0; --i) {
    if (Widget* hit = frontMostAt(children[i - 1].get(), worldPoint)) return hit;
  }
  return nullptr;
}

void TouchGroup::onEnter() {
  Node::onEnter();
  TouchDispatcher::instance().addTargetedHandler(this, priority_, true, this);
}

void TouchGroup::onExit() {
  // Once unregistered, the group gets no cancel from the dispatcher, so it releases the pressed
  // widget itself. The Touch passed is a default one, with id 0 and no real position.
  TouchDispatcher::instance().removeHandler(this);
  if (target_) {
    target_->pressCancelled(Touch{});
    target_.reset();
  }
  Node::onExit();
}

Widget* TouchGroup::interceptor(Widget* sender, TouchEventType type, const Touch& touch) {
  // The walk stops at the group or at the top of the tree, and the first container to accept hides
  // the event from those further out.
  for (Node* n = sender->getParent(); n != nullptr && n != this; n = n->getParent()) {
    auto* w = dynamic_cast<Widget*>(n);
    if (w != nullptr && w->isTouchable() && w->interceptChildTouch(sender, type, touch)) {
      return w;
    }
  }
  return nullptr;
}

bool TouchGroup::onTouchBegan(const Touch& touch) {
  // One touch at a time: a second finger is refused while target_ is set, which leaves it to the
  // handlers after this group.
  if (!touchEnabled_ || target_) return false;
  Widget* hit = widgetAt(touch.location);
  if (hit == nullptr) return false;
  // Keeps the group alive in case widget code called below drops its last owner.
  auto keep = weak_from_this().lock();
  target_ = std::static_pointer_cast<Widget>(hit->weak_from_this().lock());
  if (!target_) return false;  // only widgets held by shared pointers take touches
  takenOver_ = false;
  interceptor(hit, TouchEventType::Began, touch);  // containers note where a drag starts
  // Checked again because container code has just run and may have made the group exit, which
  // clears target_.
  if (target_) target_->pressBegan(touch);
  return true;
}

void TouchGroup::onTouchMoved(const Touch& touch) {
  auto keep = weak_from_this().lock();
  if (!target_) return;
  if (!takenOver_) {
    if (Widget* container = interceptor(target_.get(), TouchEventType::Moved, touch)) {
      // The drag belongs to the container from now on; the pressed widget lets go.
      std::shared_ptr<Widget> released = target_;
      // target_ changes before the old widget is cancelled. If that cancel takes the group off the
      // scene, onExit() clears the container from target_ and the check below skips its press.
      target_ = std::static_pointer_cast<Widget>(container->weak_from_this().lock());
      takenOver_ = true;
      released->pressCancelled(touch);
      if (target_) target_->pressBegan(touch);
      return;
    }
  }
  if (target_) target_->pressMoved(touch);
}

void TouchGroup::onTouchEnded(const Touch& touch) {
  auto keep = weak_from_this().lock();
  // Emptied before any callback, so an onExit() set off by the widget does not cancel the same
  // press again, and a new touch can be accepted.
  std::shared_ptr<Widget> target = std::move(target_);
  target_.reset();
  if (!target) return;
  // After a takeover the container is itself the target and gets pressEnded, so the end is not
  // offered to containers. Otherwise they only hear of it; the result is ignored.
  if (!takenOver_) interceptor(target.get(), TouchEventType::Ended, touch);
  target->pressEnded(touch);
}

void TouchGroup::onTouchCancelled(const Touch& touch) {
  auto keep = weak_from_this().lock();
  std::shared_ptr<Widget> target = std::move(target_);
  target_.reset();
  if (target) target->pressCancelled(touch);
}

}  // namespace engine::ui

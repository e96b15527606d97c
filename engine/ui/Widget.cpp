/*
 * Carries a widget through a press, decides whether it can be touched, draws it and clones it. A
 * press starts in pressBegan, passes through pressMoved and finishes in pressEnded or
 * pressCancelled; each updates the highlight, then calls the subclass hooks and last the listener.
 * Touch checks and drawing both depend on enabled_ and visibility, so a widget that is not drawn
 * cannot be tapped either.
 */
#include "engine/ui/Widget.h"

#include "engine/gfx/RenderTarget.h"

namespace engine::ui {
namespace {

// Dims a subtree drawn "not bright".
constexpr Color3B kDimColor{128, 128, 128};

}  // namespace

std::shared_ptr<Widget> Widget::create() { return std::make_shared<Widget>(); }

Widget::Widget() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

void Widget::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Disabling a held widget drops its pressed look at once; enabling it again does not bring the
  // look back.
  if (!enabled_) setHighlighted(false);
}

void Widget::setBright(bool bright) { bright_ = bright; }

bool Widget::isShownInTree() const {
  // Starts at the widget itself. Plain nodes on the way up count only by visibility, widgets by
  // enabled_ as well; an ancestor's touchEnabled_ plays no part.
  for (const Node* n = this; n != nullptr; n = n->getParent()) {
    if (!n->isVisible()) return false;
    const auto* w = dynamic_cast<const Widget*>(n);
    if (w != nullptr && !w->enabled_) return false;
  }
  return true;
}

bool Widget::isTouchable() const { return touchEnabled_ && isShownInTree(); }

bool Widget::isInsideClippingAncestors(const Vec2& worldPoint) const {
  // Starts at the parent because hitTest has already checked the widget's own box.
  for (const Node* n = getParent(); n != nullptr; n = n->getParent()) {
    const auto* w = dynamic_cast<const Widget*>(n);
    if (w != nullptr && w->isClippingEnabled() &&
        !w->getWorldBoundingBox().containsPoint(worldPoint)) {
      return false;
    }
  }
  return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
  // Tested in the widget's own space, where the box starts at (0, 0) whatever the position or
  // anchor.
  const Vec2 local = toNodeSpace(worldPoint);
  const Rect box(0, 0, getContentSize().width, getContentSize().height);
  return box.containsPoint(local) && isInsideClippingAncestors(worldPoint);
}

void Widget::setHighlighted(bool on) {
  // pressMoved calls this for every move, so the hook must run only on a real change.
  if (highlighted_ == on) return;
  highlighted_ = on;
  onPressStateChanged();
}

void Widget::fire(TouchEventType type) {
  if (!listener_) return;
  // The listener may drop the last reference to this widget (a dialog closing itself).
  auto keep = weak_from_this().lock();
  // Called through a copy, because the listener may replace the widget's listener while it is
  // still running.
  TouchListener listener = listener_;
  listener(this, type);
}

void Widget::pressBegan(const Touch& touch) {
  // Hooks run before fire() takes its own reference, so the widget is held for the whole method.
  // The lock is empty when no shared_ptr owns the widget.
  auto keep = weak_from_this().lock();
  touchBegan_ = touch.location;
  setHighlighted(true);
  onOwnTouch(TouchEventType::Began, touch);
  fire(TouchEventType::Began);
}

void Widget::pressMoved(const Touch& touch) {
  auto keep = weak_from_this().lock();
  touchMoved_ = touch.location;
  // Sliding off the widget clears the highlight and sliding back restores it; the press itself
  // goes on.
  setHighlighted(hitTest(touch.location));
  onOwnTouch(TouchEventType::Moved, touch);
  fire(TouchEventType::Moved);
}

void Widget::pressEnded(const Touch& touch) {
  auto keep = weak_from_this().lock();
  touchEnded_ = touch.location;
  // The widget may have been hidden or disabled while held: then it is not a tap.
  const bool inside = hitTest(touch.location) && isShownInTree();
  // Cleared after the inside test and before the callbacks, so they already see the widget
  // released.
  setHighlighted(false);
  if (inside) {
    onOwnTouch(TouchEventType::Ended, touch);
    // Runs before the listener, so the listener sees the state the click has produced.
    onClicked();
    fire(TouchEventType::Ended);
  } else {
    onOwnTouch(TouchEventType::Canceled, touch);
    fire(TouchEventType::Canceled);
  }
}

void Widget::pressCancelled(const Touch& touch) {
  auto keep = weak_from_this().lock();
  touchEnded_ = touch.location;
  setHighlighted(false);
  onOwnTouch(TouchEventType::Canceled, touch);
  fire(TouchEventType::Canceled);
}

void Widget::visit(RenderTarget& target, const DrawState& parent) {
  if (!enabled_ || !isVisible()) return;
  DrawState state = parent;
  if (!bright_ && dimsWhenNotBright()) state.color = mulColor(parent.color, kDimColor);
  const bool clip = isClippingEnabled();
  if (clip) {
    const AffineTransform world = parent.world * getLocalTransform();
    const Size& size = getContentSize();
    // Pushed after the early return and popped after the children, so the clip stack stays
    // balanced.
    target.pushClip(world.apply(Rect(0, 0, size.width, size.height)));
  }
  Node::visit(target, state);
  if (clip) target.popClip();
}

std::shared_ptr<Widget> Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copyProperties(const Widget& source) {
  setName(source.getName());
  setTag(source.getTag());
  setAnchorPoint(source.getAnchorPoint());
  setContentSize(source.getContentSize());
  setPosition(source.getPosition());
  setScale(source.getScaleX(), source.getScaleY());
  setRotation(source.getRotation());
  setVisible(source.isVisible());
  setColor(source.getColor());
  setOpacity(source.getOpacity());
  setCascadeColorEnabled(source.isCascadeColorEnabled());
  setCascadeOpacityEnabled(source.isCascadeOpacityEnabled());
  setLocalZOrder(source.getLocalZOrder());
  setUserData(source.getUserData());
  // The listener, highlight and inner-part flag are not copied here.
  enabled_ = source.enabled_;
  touchEnabled_ = source.touchEnabled_;
  bright_ = source.bright_;
}

void Widget::copyClonedChildren(const Widget& source) {
  for (const auto& child : source.getChildren()) {
    const auto* w = dynamic_cast<const Widget*>(child.get());
    if (w != nullptr && !w->isInnerPart()) addChild(w->clone(), w->getLocalZOrder());
  }
}

std::shared_ptr<Widget> Widget::clone() const {
  std::shared_ptr<Widget> copy = createCloneInstance();
  copy->copyProperties(*this);
  copy->copySpecialProperties(*this);
  // copyProperties wrote bright_ directly; this virtual call lets a subclass react once its own
  // properties are in place.
  copy->setBright(bright_);
  copy->copyClonedChildren(*this);
  return copy;
}

}  // namespace engine::ui

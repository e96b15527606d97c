/*
 * Scrolls by moving an inner container behind a clipped view. Touch movement passes through
 * scrollBy, which drops the locked axis and then clamps the container so that it keeps covering
 * the view. Changing either size returns the content to the top left.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

std::shared_ptr<ScrollView> ScrollView::create() { return std::make_shared<ScrollView>(); }

ScrollView::ScrollView() : inner_(Widget::create()) {
  setAnchorPoint(Vec2(0, 0));
  setTouchEnabled(true);
  // With this anchor the container's position is its lower left corner, which jumpToTop and
  // clampInner rely on.
  inner_->setAnchorPoint(Vec2(0, 0));
  inner_->setInnerPart(true);
  addChild(inner_);
}

void ScrollView::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  // Passing the present size through again enlarges the container if the view has outgrown it; a
  // smaller view does not shrink it.
  if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
  const Size& view = getContentSize();
  inner_->setContentSize(Size{std::max(size.width, view.width), std::max(size.height, view.height)});
  jumpToTop();
}

void ScrollView::addContent(const std::shared_ptr<Node>& child, int z) { inner_->addChild(child, z); }

void ScrollView::jumpToTop() {
  // Y grows upwards, so a 500 high container in a 200 high view sits at -300 to show its top, and
  // at 0 to show its bottom.
  inner_->setPosition(0, getContentSize().height - inner_->getContentSize().height);
}

void ScrollView::clampInner() {
  const Size& view = getContentSize();
  const Size& inner = inner_->getContentSize();
  // The min with 0 keeps the lower bound from exceeding the upper one, which std::clamp requires.
  const float minX = std::min(0.0f, view.width - inner.width);
  const float minY = std::min(0.0f, view.height - inner.height);
  inner_->setPosition(std::clamp(inner_->getPositionX(), minX, 0.0f),
                      std::clamp(inner_->getPositionY(), minY, 0.0f));
}

void ScrollView::scrollBy(const Vec2& delta) {
  Vec2 d = delta;
  if (direction_ == Direction::Vertical) d.x = 0;
  if (direction_ == Direction::Horizontal) d.y = 0;
  inner_->setPosition(inner_->getPosition() + d);
  clampInner();
}

bool ScrollView::interceptChildTouch(Widget*, TouchEventType type, const Touch& touch) {
  if (type == TouchEventType::Began) {
    dragStart_ = touch.location;
    return false;
  }
  if (type != TouchEventType::Moved) return false;
  // Measured from where the touch began, so slow movement adds up. In Both mode, 6 across and 9 up
  // gives about 10.8 and passes the threshold of 10, though neither axis does alone.
  const Vec2 moved = touch.location - dragStart_;
  const float along = direction_ == Direction::Vertical     ? std::fabs(moved.y)
                      : direction_ == Direction::Horizontal ? std::fabs(moved.x)
                                                            : std::hypot(moved.x, moved.y);
  return along > kDragThreshold;
}

void ScrollView::onOwnTouch(TouchEventType type, const Touch& touch) {
  if (type == TouchEventType::Began) {
    lastPoint_ = touch.location;
  } else if (type == TouchEventType::Moved) {
    scrollBy(touch.location - lastPoint_);
    // Updated even when clamping stopped the content, so it follows at once when the finger turns
    // back.
    lastPoint_ = touch.location;
  }
}

void ScrollView::copySpecialProperties(const Widget& source) {
  const auto& from = static_cast<const ScrollView&>(source);
  direction_ = from.direction_;
  // Set directly, because setInnerContainerSize would jump to the top.
  inner_->setContentSize(from.inner_->getContentSize());
  inner_->setPosition(from.inner_->getPosition());
}

void ScrollView::copyClonedChildren(const Widget& source) {
  const auto& from = static_cast<const ScrollView&>(source);
  Widget::copyClonedChildren(source);
  // Content hangs under the inner container, so it is cloned separately from the view's own
  // children. Nodes that are not widgets are skipped.
  for (const auto& child : from.inner_->getChildren()) {
    const auto* w = dynamic_cast<const Widget*>(child.get());
    if (w != nullptr && !w->isInnerPart()) inner_->addChild(w->clone(), w->getLocalZOrder());
  }
}

}  // namespace engine::ui

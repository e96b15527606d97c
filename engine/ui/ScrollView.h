// ScrollView: a clipped window onto an inner container that the user drags. Content goes
// into the inner container (addContent). A touch that begins on a widget inside the view
// and then moves more than a few points along the scroll direction becomes a drag of the
// view, and the widget gets "canceled".
//
// Threads: main thread only.
#pragma once

#include "engine/ui/Widget.h"

namespace engine::ui {

class ScrollView : public Widget {
 public:
  enum class Direction { Vertical, Horizontal, Both };
  // How far a touch moves before it becomes a drag, in design points.
  static constexpr float kDragThreshold = 10.0f;

  static std::shared_ptr<ScrollView> create();
  ScrollView();
  std::string getDescription() const override { return "ScrollView"; }

  void setDirection(Direction direction) { direction_ = direction; }
  Direction getDirection() const { return direction_; }

  Widget* getInnerContainer() const { return inner_.get(); }
  // Never smaller than the view; the content starts at the top left.
  void setInnerContainerSize(const Size& size);
  Size getInnerContainerSize() const { return inner_->getContentSize(); }
  void addContent(const std::shared_ptr<Node>& child, int z = 0);

  // Moves the content by `delta`, kept inside the scrollable range.
  void scrollBy(const Vec2& delta);
  void jumpToTop();

  void setContentSize(const Size& size) override;
  bool isClippingEnabled() const override { return true; }
  bool interceptChildTouch(Widget* sender, TouchEventType type, const Touch& touch) override;

 protected:
  std::shared_ptr<Widget> createCloneInstance() const override { return create(); }
  void copySpecialProperties(const Widget& source) override;
  void copyClonedChildren(const Widget& source) override;
  void onOwnTouch(TouchEventType type, const Touch& touch) override;
  // Keeps the inner container inside the scrollable range.
  void clampInner();

  std::shared_ptr<Widget> inner_;

 private:
  Direction direction_ = Direction::Vertical;
  Vec2 dragStart_;
  Vec2 lastPoint_;
};

}  // namespace engine::ui

// TouchGroup: the layer that holds loaded layouts and hands touches to their widgets.
//
// It registers with the TouchDispatcher while it is running (priority 0 unless changed,
// swallowing) and claims a touch only when the touch begins on a touchable widget: the
// front-most one under the point, children before their parent. That widget then gets the
// touch's events; a list, page or scroll view around it may take the touch over for
// dragging, and the widget then gets "canceled".
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/Node.h"
#include "engine/ui/TouchDispatcher.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TouchGroup : public Node, public TouchTarget {
 public:
  static std::shared_ptr<TouchGroup> create();
  TouchGroup();

  // Adds a layout root (any widget) to the group.
  void addWidget(const std::shared_ptr<Widget>& widget);
  // The first widget with this name in the group, depth first.
  std::shared_ptr<Widget> getWidgetByName(const std::string& name) const;

  // Changing the priority of a running group re-registers it.
  void setTouchPriority(int priority);
  int getTouchPriority() const { return priority_; }
  // Lets a group stop taking touches without being hidden.
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }

  // The widget that would take a touch beginning at `worldPoint`, or null.
  Widget* widgetAt(const Vec2& worldPoint) const;

  void onEnter() override;
  void onExit() override;

  bool onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;
  void onTouchEnded(const Touch& touch) override;
  void onTouchCancelled(const Touch& touch) override;

 private:
  // Offers the event to the scroll containers around `sender`, innermost first; returns
  // the one that takes the touch over, if any.
  Widget* interceptor(Widget* sender, TouchEventType type, const Touch& touch);

  int priority_ = 0;
  bool touchEnabled_ = true;
  std::shared_ptr<Widget> target_;     // the widget holding the current touch
  bool takenOver_ = false;             // a container took the touch from target_
};

}  // namespace engine::ui

// Widget: the base of the layout-loaded UI elements (panels, buttons, texts, ...).
//
// On top of a Node a widget has:
// - enabled: a disabled widget is neither drawn nor touchable (screens show and hide
//   panels this way);
// - touch enabled: whether the widget takes touches itself (its children decide for
//   themselves);
// - bright: a widget that is not bright is drawn dimmed and still takes touches;
// - a touch-event listener, called with began, moved, ended or canceled. A touch that was
//   taken by the widget ends with "ended" only when it is released inside the widget, and
//   with "canceled" otherwise, so acting on "ended" acts on a real tap.
// Widgets take touches through a TouchGroup (the layer holding a layout); a widget that is
// hidden, disabled, or below a hidden or disabled widget is untouchable.
//
// Widgets are cloned for list items and page copies: clone() copies the widget and its
// widget children (plain nodes added by code are not copied).
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/Node.h"
#include "engine/ui/TouchDispatcher.h"

namespace engine::ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Widget : public Node {
 public:
  using TouchListener = std::function<void(Widget* sender, TouchEventType type)>;

  static std::shared_ptr<Widget> create();
  Widget();

  // The type name used in layout files ("Panel", "Button", ...).
  virtual std::string getDescription() const { return "Widget"; }

  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
  bool isTouchEnabled() const { return touchEnabled_; }
  virtual void setBright(bool bright);
  bool isBright() const { return bright_; }

  void addTouchEventListener(TouchListener listener) { listener_ = std::move(listener); }
  // True while a touch taken by the widget is held down inside it.
  bool isHighlighted() const { return highlighted_; }

  // The point (design space) is inside the widget's box and inside every clipping
  // ancestor.
  bool hitTest(const Vec2& worldPoint) const;
  // Touch enabled, enabled, visible, and no hidden or disabled ancestor.
  bool isTouchable() const;
  // Visible, enabled, and no hidden or disabled ancestor (touch enabled or not).
  bool isShownInTree() const;

  // Inner parts (a button's title) belong to their widget: clones and name lookups skip
  // them.
  bool isInnerPart() const { return innerPart_; }
  void setInnerPart(bool on) { innerPart_ = on; }

  // Whether this widget cuts its children to its box (drawing and touches).
  virtual bool isClippingEnabled() const { return false; }

  Vec2 getTouchBeganPosition() const { return touchBegan_; }
  Vec2 getTouchMovePosition() const { return touchMoved_; }
  Vec2 getTouchEndPosition() const { return touchEnded_; }

  std::shared_ptr<Widget> clone() const;

  // Called by the TouchGroup for the widget that took a touch.
  void pressBegan(const Touch& touch);
  void pressMoved(const Touch& touch);
  void pressEnded(const Touch& touch);
  void pressCancelled(const Touch& touch);

  // Scroll containers (lists, pages) see the touches taken by the widgets inside them and
  // may take them over for dragging: return true to take the touch from `sender`.
  virtual bool interceptChildTouch(Widget* /*sender*/, TouchEventType /*type*/,
                                   const Touch& /*touch*/) {
    return false;
  }

  void visit(RenderTarget& target, const DrawState& parent) override;

 protected:
  // A fresh widget of the same type, for clone().
  virtual std::shared_ptr<Widget> createCloneInstance() const;
  // Copies the type's own properties from `source` (of the same type).
  virtual void copySpecialProperties(const Widget& /*source*/) {}
  // Adds clones of `source`'s widget children (containers with an inner holder override).
  virtual void copyClonedChildren(const Widget& source);
  // Whether "not bright" dims the subtree (false when the widget has its own picture for it).
  virtual bool dimsWhenNotBright() const { return true; }
  // The pressed look changed (buttons swap their pictures).
  virtual void onPressStateChanged() {}
  // A touch taken by the widget ended inside it (check boxes toggle, text fields attach).
  virtual void onClicked() {}
  // Scroll containers handle their own drags: the events of touches they took themselves.
  virtual void onOwnTouch(TouchEventType /*type*/, const Touch& /*touch*/) {}
  void fire(TouchEventType type);
  void setHighlighted(bool on);

 private:
  void copyProperties(const Widget& source);
  bool isInsideClippingAncestors(const Vec2& worldPoint) const;

  bool enabled_ = true;
  bool touchEnabled_ = false;
  bool bright_ = true;
  bool highlighted_ = false;
  bool innerPart_ = false;
  TouchListener listener_;
  Vec2 touchBegan_, touchMoved_, touchEnded_;
};

}  // namespace engine::ui

// PageView: pages side by side, one shown at a time. A horizontal swipe of more than a
// quarter of the width turns to the next or previous page; a shorter one springs back.
// A touch on a widget inside a page becomes a swipe once it moves a few points sideways.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

class PageView : public Widget {
 public:
  using PageListener = std::function<void(PageView* sender, size_t page)>;

  static std::shared_ptr<PageView> create();
  PageView();
  std::string getDescription() const override { return "PageView"; }

  // A page without a size takes the view's size.
  void addPage(const std::shared_ptr<Widget>& page);
  void insertPage(const std::shared_ptr<Widget>& page, size_t index);
  void removePageAtIndex(size_t index);
  void removeAllPages();
  Widget* getPage(size_t index) const;
  size_t getPageCount() const { return pages_.size(); }

  size_t getCurPageIndex() const { return current_; }
  // Clamped to the pages there are.
  void scrollToPage(size_t index);
  // Called when a swipe changes the page.
  void addEventListener(PageListener listener) { pageListener_ = std::move(listener); }

  void setContentSize(const Size& size) override;
  bool isClippingEnabled() const override { return true; }
  bool interceptChildTouch(Widget* sender, TouchEventType type, const Touch& touch) override;

 protected:
  std::shared_ptr<Widget> createCloneInstance() const override { return create(); }
  void copySpecialProperties(const Widget& source) override;
  void copyClonedChildren(const Widget& source) override;
  void onOwnTouch(TouchEventType type, const Touch& touch) override;

 private:
  void layoutPages();

  std::shared_ptr<Widget> strip_;  // holds the pages side by side; slides while swiping
  std::vector<std::shared_ptr<Widget>> pages_;
  size_t current_ = 0;
  PageListener pageListener_;
  Vec2 dragStart_;
  float stripStartX_ = 0;
};

}  // namespace engine::ui

/*
 * Places pages one view width apart on a strip and shows one by sliding the strip. Changes to the
 * pages or the view size go through layoutPages, which ends in scrollToPage, so the current index
 * stays in range and the strip lines up with it. A swipe moves the strip freely, and its release
 * picks the page to settle on.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

std::shared_ptr<PageView> PageView::create() { return std::make_shared<PageView>(); }

PageView::PageView() : strip_(Widget::create()) {
  setAnchorPoint(Vec2(0, 0));
  setTouchEnabled(true);
  strip_->setAnchorPoint(Vec2(0, 0));
  strip_->setInnerPart(true);
  addChild(strip_);
}

void PageView::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  // Page positions and the strip's offset are multiples of the view width, so both are redone.
  // Pages keep the sizes they have.
  if (strip_) layoutPages();
}

void PageView::addPage(const std::shared_ptr<Widget>& page) { insertPage(page, pages_.size()); }

void PageView::insertPage(const std::shared_ptr<Widget>& page, size_t index) {
  if (!page || page->getParent() != nullptr) return;
  const Size& size = page->getContentSize();
  if (size.width == 0 && size.height == 0) page->setContentSize(getContentSize());
  index = std::min(index, pages_.size());
  pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), page);
  strip_->addChild(page);
  layoutPages();
}

void PageView::removePageAtIndex(size_t index) {
  if (index >= pages_.size()) return;
  std::shared_ptr<Widget> page = pages_[index];
  pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
  page->removeFromParent();
  layoutPages();
}

void PageView::removeAllPages() {
  for (const auto& page : pages_) page->removeFromParent();
  pages_.clear();
  layoutPages();
}

Widget* PageView::getPage(size_t index) const {
  return index < pages_.size() ? pages_[index].get() : nullptr;
}

void PageView::scrollToPage(size_t index) {
  // The empty case is separate because size() - 1 would wrap around to a huge index. In a view 300
  // wide, page 2 puts the strip at x -600.
  current_ = pages_.empty() ? 0 : std::min(index, pages_.size() - 1);
  strip_->setPosition(-float(current_) * getContentSize().width, 0);
}

void PageView::layoutPages() {
  const float width = getContentSize().width;
  for (size_t i = 0; i < pages_.size(); ++i) {
    const Widget& page = *pages_[i];
    const Size& s = page.getContentSize();
    pages_[i]->setPosition(float(i) * width + page.getAnchorPoint().x * s.width,
                           page.getAnchorPoint().y * s.height);
  }
  // Counting at least one page keeps the strip as wide as the view when there are none.
  strip_->setContentSize(Size{width * float(std::max<size_t>(pages_.size(), 1)),
                              getContentSize().height});
  scrollToPage(current_);
}

bool PageView::interceptChildTouch(Widget*, TouchEventType type, const Touch& touch) {
  if (type == TouchEventType::Began) {
    dragStart_ = touch.location;
    return false;
  }
  // Only sideways distance from the starting point counts, so a vertical movement stays with the
  // child.
  return type == TouchEventType::Moved &&
         std::fabs(touch.location.x - dragStart_.x) > ScrollView::kDragThreshold;
}

void PageView::onOwnTouch(TouchEventType type, const Touch& touch) {
  const float width = getContentSize().width;
  if (type == TouchEventType::Began) {
    dragStart_ = touch.location;
    stripStartX_ = strip_->getPositionX();
    return;
  }
  const float dx = touch.location.x - dragStart_.x;
  if (type == TouchEventType::Moved) {
    // The offset is taken from the start of the swipe and is not clamped, so the strip can be
    // pulled past the first or last page until release.
    strip_->setPositionX(stripStartX_ + dx);
    return;
  }
  // Released: the swipe so far decides the page.
  const size_t before = current_;
  size_t target = current_;
  const float moved = strip_->getPositionX() - stripStartX_;
  // In a view 400 wide, a strip moved by -120 goes to the next page, while -80 or exactly -100
  // stays.
  if (moved < -width / 4 && current_ + 1 < pages_.size()) ++target;
  if (moved > width / 4 && current_ > 0) --target;
  // Runs even when the target is unchanged, since this is what brings the strip back after a short
  // swipe.
  scrollToPage(target);
  if (current_ != before && pageListener_) {
    // The listener may drop the last reference to this view or replace the listener itself, so
    // both are held until the call returns.
    auto keep = weak_from_this().lock();
    PageListener listener = pageListener_;
    listener(this, current_);
  }
}

void PageView::copySpecialProperties(const Widget& source) {
  current_ = static_cast<const PageView&>(source).current_;
}

void PageView::copyClonedChildren(const Widget& source) {
  const auto& from = static_cast<const PageView&>(source);
  // addPage keeps pages_ and the strip's children in step.
  for (const auto& page : from.pages_) addPage(page->clone());
  scrollToPage(from.current_);  // adding pages one by one clamped the page on the way
}

}  // namespace engine::ui

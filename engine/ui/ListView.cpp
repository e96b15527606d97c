/*
 * Keeps an ordered vector of items alongside the scroll view's inner container. Insertions and
 * removals update both the vector and the widget tree, then call refreshView, which sizes the
 * inner container, places the items in vector order and scrolls back to the start. The vector
 * alone decides the layout, because addContent is given no index.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::ui {

std::shared_ptr<ListView> ListView::create() { return std::make_shared<ListView>(); }

void ListView::pushBackDefaultItem() { insertDefaultItem(items_.size()); }

void ListView::insertDefaultItem(size_t index) {
  if (!model_) {
    log("ui: list view \"%s\" has no item model", getName().c_str());
    return;
  }
  insertCustomItem(model_->clone(), index);
}

void ListView::pushBackCustomItem(const std::shared_ptr<Widget>& item) {
  insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(const std::shared_ptr<Widget>& item, size_t index) {
  // An item already in this list has the inner container as its parent, so this test also keeps
  // the same widget from being listed twice.
  if (!item || item->getParent() != nullptr) {
    log("ui: list view \"%s\" refused an item that is null or already placed",
        getName().c_str());
    return;
  }
  // An index past the end appends: with 3 items, index 9 becomes 3.
  index = std::min(index, items_.size());
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
  addContent(item);
  refreshView();
}

void ListView::removeItem(size_t index) {
  if (index >= items_.size()) return;
  // This reference keeps the item alive after the erase, so removeFromParent still has an object
  // to work on.
  std::shared_ptr<Widget> item = items_[index];
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  item->removeFromParent();
  refreshView();
}

void ListView::removeLastItem() {
  if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
  for (const auto& item : items_) item->removeFromParent();
  items_.clear();
  refreshView();
}

Widget* ListView::getItem(size_t index) const {
  return index < items_.size() ? items_[index].get() : nullptr;
}

int ListView::getIndex(const Widget* item) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == item) return static_cast<int>(i);
  }
  return -1;
}

void ListView::setItemsMargin(float margin) {
  margin_ = margin;
  refreshView();
}

void ListView::setGravity(Gravity gravity) {
  gravity_ = gravity;
  refreshView();
}

void ListView::refreshView() {
  const bool vertical = getDirection() != Direction::Horizontal;
  const Size view = getContentSize();
  float length = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    const Size s = items_[i]->getBoundingBox().size;
    length += (vertical ? s.height : s.width) + (i > 0 ? margin_ : 0);
  }
  // The inner container is at least as long as the view, so a short column starts at the view's
  // top edge rather than its bottom.
  const Size inner = vertical ? Size{view.width, std::max(length, view.height)}
                              : Size{std::max(length, view.width), view.height};
  inner_->setContentSize(inner);
  // Each item's box (in the inner container) from the top or the left, then its anchor.
  float cursor = vertical ? inner.height : 0;
  for (const auto& item : items_) {
    const Size s = item->getBoundingBox().size;
    const Vec2 anchor = item->getAnchorPoint();
    float x = 0, y = 0;
    // Y grows upwards, so a column is filled from the top down. With heights 40 and 60, margin 10
    // and a view 200 high, the boxes start at y 160 and 90.
    if (vertical) {
      cursor -= s.height;
      y = cursor;
      x = gravity_ == Gravity::Start ? 0
          : gravity_ == Gravity::Center ? (inner.width - s.width) * 0.5f
                                        : inner.width - s.width;
      cursor -= margin_;
    } else {
      x = cursor;
      y = gravity_ == Gravity::Start ? inner.height - s.height
          : gravity_ == Gravity::Center ? (inner.height - s.height) * 0.5f
                                        : 0;
      cursor += s.width + margin_;
    }
    // x and y are the box's lower left corner, while setPosition places the anchor point: an
    // anchor of 0.5 on an 80 wide item adds 40.
    item->setPosition(x + anchor.x * s.width, y + anchor.y * s.height);
  }
  jumpToTop();
}

void ListView::copySpecialProperties(const Widget& source) {
  ScrollView::copySpecialProperties(source);
  const auto& from = static_cast<const ListView&>(source);
  margin_ = from.margin_;
  gravity_ = from.gravity_;
  if (from.model_) model_ = from.model_->clone();
}

// Goes through pushBackCustomItem instead of the ScrollView version, which would fill the inner
// container but leave items_ empty.
void ListView::copyClonedChildren(const Widget& source) {
  const auto& from = static_cast<const ListView&>(source);
  for (const auto& item : from.items_) pushBackCustomItem(item->clone());
}

}  // namespace engine::ui

/*
 * Follows one touch at a time through held_, the item now shown selected. A touch must begin on an
 * item for moves and the end to have an effect, so an owner feeding touches by hand must keep the
 * began, moved, ended order.
 */
#include "dialogs/Menu.h"

#include "dialogs/DialogTags.h"

std::shared_ptr<Menu> Menu::create() { return std::make_shared<Menu>(); }

Menu::Menu() {
  setTouchPriority(dialog::kPriorityModal);
  setSwallowsTouches(true);
  setTouchEnabled(true);
}

void Menu::addItem(const std::shared_ptr<MenuItem>& item, int z, int tag) {
  addChild(item, z, tag);
}

MenuItem* Menu::itemAt(const engine::Vec2& worldPoint) const {
  const engine::Vec2 local = toNodeSpace(worldPoint);
  const auto& children = getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {  // front-most first
    auto* item = dynamic_cast<MenuItem*>(it->get());
    if (item && item->isVisible() && item->isEnabled() &&
        item->getBoundingBox().containsPoint(local)) {
      return item;
    }
  }
  return nullptr;
}

bool Menu::onTouchBegan(const engine::ui::Touch& touch) {
  // A second finger is refused while an item is held.
  if (held_ || !isVisibleInTree()) return false;
  MenuItem* item = itemAt(touch.location);
  if (!item) return false;
  held_ = std::static_pointer_cast<MenuItem>(item->shared_from_this());
  held_->selected();
  return true;
}

void Menu::onTouchMoved(const engine::ui::Touch& touch) {
  if (!held_) return;
  MenuItem* item = itemAt(touch.location);
  if (item == held_.get()) return;
  held_->unselected();
  if (item) {
    held_ = std::static_pointer_cast<MenuItem>(item->shared_from_this());
    held_->selected();
  } else {
    // Sliding off the items gives the touch up for good: sliding back selects nothing, and the end
    // activates nothing.
    held_.reset();
  }
}

void Menu::onTouchEnded(const engine::ui::Touch& touch) {
  // Emptied before the callback runs, so the menu is already free for a new touch.
  std::shared_ptr<MenuItem> item = std::move(held_);
  if (!item) return;
  item->unselected();
  // The item may close the dialog that holds this menu: keep both alive for the call.
  auto self = shared_from_this();
  if (itemAt(touch.location) == item.get()) item->activate();
}

void Menu::onTouchCancelled(const engine::ui::Touch&) {
  if (held_) held_->unselected();
  held_.reset();
}

void Menu::onExit() {
  if (held_) held_->unselected();
  held_.reset();
  TouchLayer::onExit();
}

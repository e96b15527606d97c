/*
 * Holds up to three pictures as children and shows one at a time. The setters only change flags or
 * pictures and leave the choice to showCurrentImage(), so a new kind of state change must call it
 * too.
 */
#include "dialogs/MenuItem.h"

#include "engine/gfx/Sprite.h"

using engine::Node;

std::shared_ptr<MenuItem> MenuItem::create(std::shared_ptr<Node> normal,
                                           std::shared_ptr<Node> selected,
                                           std::shared_ptr<Node> disabled, Callback callback) {
  auto item = std::make_shared<MenuItem>();
  item->setImages(std::move(normal), std::move(selected), std::move(disabled));
  item->setCallback(std::move(callback));
  return item;
}

std::shared_ptr<MenuItem> MenuItem::createWithImages(const std::string& normalFile,
                                                     const std::string& selectedFile,
                                                     Callback callback) {
  return create(engine::Sprite::createWithFile(normalFile),
                engine::Sprite::createWithFile(selectedFile), nullptr, std::move(callback));
}

MenuItem::MenuItem() { setAnchorPoint(engine::Vec2(0.5f, 0.5f)); }

void MenuItem::setImages(std::shared_ptr<Node> normal, std::shared_ptr<Node> selected,
                         std::shared_ptr<Node> disabled) {
  // The old pictures are detached before their pointers are overwritten; otherwise they would
  // remain as children that no member refers to.
  for (auto* old : {&normal_, &selectedImage_, &disabled_}) {
    if (*old) (*old)->removeFromParent();
  }
  normal_ = std::move(normal);
  selectedImage_ = std::move(selected);
  disabled_ = std::move(disabled);
  for (const auto& image : {normal_, selectedImage_, disabled_}) {
    if (!image) continue;
    image->setAnchorPoint(engine::Vec2(0, 0));
    image->setPosition(0, 0);
    addChild(image);
  }
  // The normal picture alone sets the item's box; a larger selected picture does not widen the
  // touch area.
  if (normal_) setContentSize(normal_->getContentSize());
  showCurrentImage();
}

void MenuItem::showCurrentImage() {
  Node* shown = normal_.get();
  // Disabled outranks selected: an item that is selected, disabled and has no disabled picture
  // shows the normal one.
  if (!enabled_ && disabled_) shown = disabled_.get();
  else if (enabled_ && selected_ && selectedImage_) shown = selectedImage_.get();
  for (const auto& image : {normal_, selectedImage_, disabled_}) {
    if (image) image->setVisible(image.get() == shown);
  }
}

void MenuItem::selected() {
  selected_ = true;
  showCurrentImage();
}

void MenuItem::unselected() {
  selected_ = false;
  showCurrentImage();
}

void MenuItem::activate() {
  if (enabled_ && callback_) callback_(this);
}

void MenuItem::setEnabled(bool enabled) {
  // The selected flag is kept, so enabling the item again brings its selected picture back.
  enabled_ = enabled;
  showCurrentImage();
}

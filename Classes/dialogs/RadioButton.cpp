/*
 * Makes a menu item handle touches by itself, selecting on press and activating on release.
 * onEnter() registers it with the dispatcher and onExit() takes it out again, while touchTaken_
 * follows one touch from its start to its end, cancellation or the item's exit.
 */
#include "dialogs/RadioButton.h"

#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "dialogs/DialogTags.h"
#include "dialogs/ItemHitTest.h"

std::shared_ptr<RadioButton> RadioButton::create(const std::string& image, Callback callback,
                                                 int mode) {
  auto button = std::make_shared<RadioButton>();
  if (!button->init(image, std::move(callback), mode)) return nullptr;
  return button;
}

bool RadioButton::init(const std::string& image, Callback callback, int mode) {
  setCallback(std::move(callback));
  engine::Texture* texture = engine::TextureCache::getInstance()->getTexture(image);
  // The picture is looked up in every mode, so a missing one fails init() even where no halves are
  // cut.
  if (!texture) return false;  // logged by the cache
  if (mode != kModeSplitImage) return true;
  // Integer division keeps the halves equal: a width of 101 gives 50 each, and the last column is
  // unused.
  const float half = static_cast<float>(texture->getPixelsWide() / 2);
  const float height = static_cast<float>(texture->getPixelsHigh());
  setImages(engine::Sprite::createWithFile(image, engine::Rect(0, 0, half, height)),
            engine::Sprite::createWithFile(image, engine::Rect(half, 0, half, height)), nullptr);
  setContentSize(engine::Size{half, height});
  return true;
}

void RadioButton::SetCheck(bool check) {
  if (check) selected();
  else unselected();
}

void RadioButton::onEnter() {
  MenuItem::onEnter();
  engine::ui::TouchDispatcher::instance().addTargetedHandler(this, dialog::kPriorityModal, true,
                                                             this);
}

void RadioButton::onExit() {
  engine::ui::TouchDispatcher::instance().removeHandler(this);
  if (touchTaken_) {
    touchTaken_ = false;
    unselected();
  }
  MenuItem::onExit();
}

bool RadioButton::onTouchBegan(const engine::ui::Touch& touch) {
  // A second finger is refused while the first is still held.
  if (touchTaken_ || !itemHit(*this, touch.location)) return false;
  touchTaken_ = true;
  if (!isSelected()) selected();
  return true;
}

void RadioButton::onTouchEnded(const engine::ui::Touch&) {
  if (!touchTaken_) return;
  // Cleared before the callback runs: if that removes the item, onExit() finds no open touch and
  // leaves it selected.
  touchTaken_ = false;
  auto self = shared_from_this();  // the callback may remove the item
  activate();
}

void RadioButton::onTouchCancelled(const engine::ui::Touch&) { touchTaken_ = false; }

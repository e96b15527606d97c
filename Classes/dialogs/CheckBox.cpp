/*
 * Lets a picture item work without a Menu: it registers itself with the touch dispatcher while on
 * stage and switches its picture through MenuItem's selected() and unselected().
 */
#include "dialogs/CheckBox.h"

#include "engine/gfx/Sprite.h"
#include "dialogs/DialogTags.h"
#include "dialogs/ItemHitTest.h"

std::shared_ptr<CheckBox> CheckBox::create(std::shared_ptr<engine::Node> normal,
                                           std::shared_ptr<engine::Node> selected) {
  auto box = std::make_shared<CheckBox>();
  box->setImages(std::move(normal), std::move(selected), nullptr);
  return box;
}

std::shared_ptr<CheckBox> CheckBox::createWithImages(const std::string& normalFile,
                                                     const std::string& selectedFile) {
  return create(engine::Sprite::createWithFile(normalFile),
                engine::Sprite::createWithFile(selectedFile));
}

void CheckBox::onEnter() {
  MenuItem::onEnter();
  engine::ui::TouchDispatcher::instance().addTargetedHandler(this, dialog::kPriorityModal, true,
                                                             this);
}

void CheckBox::onExit() {
  // Pairs with the registration in onEnter, which passed a raw `this`; without it the dispatcher
  // would keep an item that has left the stage.
  engine::ui::TouchDispatcher::instance().removeHandler(this);
  MenuItem::onExit();
}

bool CheckBox::onTouchBegan(const engine::ui::Touch& touch) {
  if (!itemHit(*this, touch.location)) return false;
  // The state flips on touch down, so sliding off afterwards does not undo it.
  if (isSelected()) unselected();
  else selected();
  return true;
}

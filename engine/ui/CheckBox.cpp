/*
 * Draws a box picture, with the cross over it while selected, and flips that state on each click.
 * onClicked stores the new state before telling the listener, so isSelected already agrees with
 * the argument passed.
 */
#include "engine/ui/CheckBox.h"

namespace engine::ui {

std::shared_ptr<CheckBox> CheckBox::create() { return std::make_shared<CheckBox>(); }

CheckBox::CheckBox() { setTouchEnabled(true); }

bool CheckBox::loadTextureBox(const std::string& name, ImageSourceKind kind) {
  if (!box_.load(name, kind)) return false;
  const Size& size = getContentSize();
  if (size.width == 0 && size.height == 0) setContentSize(box_.getSize());
  return true;
}

bool CheckBox::loadTextureBoxDisabled(const std::string& name, ImageSourceKind kind) {
  return boxDisabled_.load(name, kind);
}

bool CheckBox::loadTextureCross(const std::string& name, ImageSourceKind kind) {
  return cross_.load(name, kind);
}

void CheckBox::onClicked() {
  selected_ = !selected_;
  if (!selectListener_) return;
  // Holds a reference during the call, so a listener that drops the last other one does not
  // destroy this box under it.
  auto keep = weak_from_this().lock();
  // Calling a copy lets the listener replace itself through addEventListener while it runs.
  SelectListener listener = selectListener_;
  listener(this, selected_);
}

void CheckBox::draw(RenderTarget& target, const DrawState& self) {
  const Rect box(0, 0, getContentSize().width, getContentSize().height);
  // Without a disabled picture the normal box is drawn, and dimsWhenNotBright answers true.
  const bool dim = !isBright() && boxDisabled_.isLoaded();
  (dim ? boxDisabled_ : box_).draw(target, box, self);
  if (selected_) cross_.draw(target, box, self);
}

void CheckBox::copySpecialProperties(const Widget& source) {
  const auto& from = static_cast<const CheckBox&>(source);
  box_ = from.box_;
  boxDisabled_ = from.boxDisabled_;
  cross_ = from.cross_;
  selected_ = from.selected_;
}

}  // namespace engine::ui

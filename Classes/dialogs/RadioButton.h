// RadioButton: an item made from one picture cut in two halves (left: normal, right:
// selected). A touch that begins inside it selects it (never deselects it); when that
// touch ends the item activates (runs its callback); a cancelled touch leaves it
// selected. It takes touches itself (priority -128, swallowing), only while it and every
// ancestor are visible and only inside its own box. Leaving the stage during a touch drops
// the touch and unselects the item.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/TouchDispatcher.h"
#include "dialogs/MenuItem.h"

class RadioButton : public MenuItem, public engine::ui::TouchTarget {
 public:
  static constexpr int kModeSplitImage = 2;

  // Null (logged) when the picture cannot be loaded.
  static std::shared_ptr<RadioButton> create(const std::string& image, Callback callback,
                                             int mode = kModeSplitImage);
  RadioButton() = default;

  // Loads the picture; in mode 2 the two halves become the normal and selected pictures
  // and the item takes the size of one half. Other modes set no pictures.
  bool init(const std::string& image, Callback callback, int mode);
  void SetCheck(bool check);
  bool GetCheck() const { return isSelected(); }

  void onEnter() override;
  void onExit() override;
  bool onTouchBegan(const engine::ui::Touch& touch) override;
  void onTouchEnded(const engine::ui::Touch& touch) override;
  void onTouchCancelled(const engine::ui::Touch& touch) override;

 private:
  bool touchTaken_ = false;
};

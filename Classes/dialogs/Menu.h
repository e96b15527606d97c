// Menu: a layer holding MenuItems. It takes a touch that begins on an enabled, visible
// item (priority -128, swallowing), keeps the item under the finger selected while the
// touch moves and activates the item the touch ends on. Its owner may also feed it
// touches by hand (the message box does), calling the onTouch* handlers directly.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/ui/TouchLayer.h"
#include "dialogs/MenuItem.h"

class Menu : public engine::ui::TouchLayer {
 public:
  static std::shared_ptr<Menu> create();
  Menu();

  void addItem(const std::shared_ptr<MenuItem>& item, int z = 0, int tag = kInvalidTag);
  // The item (direct child) under a design-space point, or null.
  MenuItem* itemAt(const engine::Vec2& worldPoint) const;

  bool onTouchBegan(const engine::ui::Touch& touch) override;
  void onTouchMoved(const engine::ui::Touch& touch) override;
  void onTouchEnded(const engine::ui::Touch& touch) override;
  void onTouchCancelled(const engine::ui::Touch& touch) override;
  void onExit() override;

 private:
  std::shared_ptr<MenuItem> held_;  // the item selected by the current touch
};

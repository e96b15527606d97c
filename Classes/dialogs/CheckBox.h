// CheckBox: a picture item that toggles between selected and unselected when a touch
// begins inside it. It takes touches itself (priority -128, swallowing), only while it
// and every ancestor are visible and only inside its own box; its owner reads
// isSelected() when it needs the state.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/TouchDispatcher.h"
#include "dialogs/MenuItem.h"

class CheckBox : public MenuItem, public engine::ui::TouchTarget {
 public:
  // Null pictures fall back as in MenuItem.
  static std::shared_ptr<CheckBox> create(std::shared_ptr<engine::Node> normal,
                                          std::shared_ptr<engine::Node> selected);
  static std::shared_ptr<CheckBox> createWithImages(const std::string& normalFile,
                                                    const std::string& selectedFile);
  CheckBox() = default;

  void onEnter() override;
  void onExit() override;
  bool onTouchBegan(const engine::ui::Touch& touch) override;
};

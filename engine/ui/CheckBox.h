// CheckBox: a box picture with a mark drawn over it while selected. A touch that ends
// inside it toggles it and calls its event listener with the new state (the touch-event
// listener is called as for any widget).
//
// Threads: main thread only.
#pragma once

#include <functional>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

class CheckBox : public Widget {
 public:
  using SelectListener = std::function<void(CheckBox* sender, bool selected)>;

  static std::shared_ptr<CheckBox> create();
  CheckBox();
  std::string getDescription() const override { return "CheckBox"; }

  bool loadTextureBox(const std::string& name, ImageSourceKind kind);
  bool loadTextureBoxDisabled(const std::string& name, ImageSourceKind kind);
  bool loadTextureCross(const std::string& name, ImageSourceKind kind);

  // Setting the state from code calls no listener.
  void setSelected(bool selected) { selected_ = selected; }
  bool isSelected() const { return selected_; }
  void addEventListener(SelectListener listener) { selectListener_ = std::move(listener); }

  void draw(RenderTarget& target, const DrawState& self) override;

 protected:
  std::shared_ptr<Widget> createCloneInstance() const override { return create(); }
  void copySpecialProperties(const Widget& source) override;
  void onClicked() override;
  bool dimsWhenNotBright() const override { return !boxDisabled_.isLoaded(); }

 private:
  WidgetImage box_, boxDisabled_, cross_;
  bool selected_ = false;
  SelectListener selectListener_;
};

}  // namespace engine::ui

// Panel: a container with a size, an optional background (colour or stretched picture)
// and optional clipping of its children. A touch-enabled panel fires its touch events
// (and so blocks touches to what lies beneath it in the same touch group).
//
// Threads: main thread only.
#pragma once

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

class Panel : public Widget {
 public:
  static std::shared_ptr<Panel> create();
  Panel();
  std::string getDescription() const override { return "Panel"; }

  void setBackgroundColor(const Color4B& color);
  void removeBackgroundColor() { hasColor_ = false; }
  bool hasBackgroundColor() const { return hasColor_; }
  const Color4B& getBackgroundColor() const { return color_; }
  bool setBackgroundImage(const std::string& name, ImageSourceKind kind);
  const WidgetImage& getBackgroundImage() const { return image_; }

  void setClippingEnabled(bool on) { clipping_ = on; }
  bool isClippingEnabled() const override { return clipping_; }

  void draw(RenderTarget& target, const DrawState& self) override;

 protected:
  std::shared_ptr<Widget> createCloneInstance() const override { return create(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  bool hasColor_ = false;
  Color4B color_;
  WidgetImage image_;
  bool clipping_ = false;
};

}  // namespace engine::ui

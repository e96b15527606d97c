// LoadingBar: shows `percent` (0..100) of its picture, filling from the left or the right.
//
// Threads: main thread only.
#pragma once

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

class LoadingBar : public Widget {
 public:
  enum class Direction { Left, Right };

  static std::shared_ptr<LoadingBar> create();
  LoadingBar() = default;
  std::string getDescription() const override { return "LoadingBar"; }

  bool loadTexture(const std::string& name, ImageSourceKind kind = ImageSourceKind::File);
  // Clamped to 0..100; a value that is not a number counts as 0.
  void setPercent(float percent);
  float getPercent() const { return percent_; }
  void setDirection(Direction direction) { direction_ = direction; }
  Direction getDirection() const { return direction_; }

  void draw(RenderTarget& target, const DrawState& self) override;

 protected:
  std::shared_ptr<Widget> createCloneInstance() const override { return create(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  WidgetImage image_;
  float percent_ = 0;
  Direction direction_ = Direction::Left;
};

}  // namespace engine::ui

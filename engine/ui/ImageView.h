// ImageView: one picture, stretched to the widget's size (its own size until a size is
// set), optionally mirrored. Pictures saved at run time (downloads) load like any file.
//
// Threads: main thread only.
#pragma once

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

class ImageView : public Widget {
 public:
  static std::shared_ptr<ImageView> create();
  ImageView() = default;
  std::string getDescription() const override { return "ImageView"; }

  // False (logged) when the picture cannot be found; the old one stays. Unless a size was
  // set explicitly, the view takes the picture's size.
  bool loadTexture(const std::string& name, ImageSourceKind kind = ImageSourceKind::File);
  const WidgetImage& getImage() const { return image_; }
  void setContentSize(const Size& size) override;

  void setFlippedX(bool on) { flipX_ = on; }
  void setFlippedY(bool on) { flipY_ = on; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }

  void draw(RenderTarget& target, const DrawState& self) override;

 protected:
  std::shared_ptr<Widget> createCloneInstance() const override { return create(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  WidgetImage image_;
  bool sizeSet_ = false;
  bool flipX_ = false, flipY_ = false;
};

}  // namespace engine::ui

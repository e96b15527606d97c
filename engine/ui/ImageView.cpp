/*
 * Draws one picture over the widget's whole area, mirrored on request, and follows the picture's
 * size until setContentSize is called on the view.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

std::shared_ptr<ImageView> ImageView::create() { return std::make_shared<ImageView>(); }

bool ImageView::loadTexture(const std::string& name, ImageSourceKind kind) {
  if (!image_.load(name, kind)) return false;
  // Calling the base version leaves sizeSet_ false, so the next picture can resize the view again.
  if (!sizeSet_) Widget::setContentSize(image_.getSize());
  return true;
}

void ImageView::setContentSize(const Size& size) {
  sizeSet_ = true;
  Widget::setContentSize(size);
}

void ImageView::draw(RenderTarget& target, const DrawState& self) {
  image_.draw(target, Rect(0, 0, getContentSize().width, getContentSize().height), self, flipX_,
              flipY_);
}

void ImageView::copySpecialProperties(const Widget& source) {
  const auto& from = static_cast<const ImageView&>(source);
  image_ = from.image_;
  sizeSet_ = from.sizeSet_;
  flipX_ = from.flipX_;
  flipY_ = from.flipY_;
}

}  // namespace engine::ui

/*
 * Draws a fraction of one picture across the widget's box, from the side that the direction
 * selects. The percentage is limited when it is set, so draw can divide by 100 without checks.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

std::shared_ptr<LoadingBar> LoadingBar::create() { return std::make_shared<LoadingBar>(); }

bool LoadingBar::loadTexture(const std::string& name, ImageSourceKind kind) {
  if (!image_.load(name, kind)) return false;
  const Size& size = getContentSize();
  if (size.width == 0 && size.height == 0) setContentSize(image_.getSize());
  return true;
}

void LoadingBar::setPercent(float percent) {
  // NaN is tested first because std::clamp would let it through.
  percent_ = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::draw(RenderTarget& target, const DrawState& self) {
  image_.drawPart(target, Rect(0, 0, getContentSize().width, getContentSize().height), self,
                  percent_ / 100.0f, direction_ == Direction::Right);
}

void LoadingBar::copySpecialProperties(const Widget& source) {
  const auto& from = static_cast<const LoadingBar&>(source);
  image_ = from.image_;
  percent_ = from.percent_;
  direction_ = from.direction_;
}

}  // namespace engine::ui

/*
 * Chooses which of three pictures to draw from the bright and highlighted states, and keeps a
 * title child centred over it. Size changes run through setContentSize, which re-centres the
 * title, and that includes the size an unsized button takes from its normal picture. Changes of
 * press state arrive through onPressStateChanged, which scales the whole button up and later
 * restores the saved scale.
 */
#include "engine/ui/Button.h"

namespace engine::ui {
namespace {

constexpr float kPressedZoom = 1.1f;
// The title is an inner part of the button, added first: drawn above its picture (children
// below z 0 draw before the picture) and below the children added later.
constexpr int kTitleZ = 0;

}  // namespace

std::shared_ptr<Button> Button::create() { return std::make_shared<Button>(); }

Button::Button() : title_(Text::create()) {
  setTouchEnabled(true);
  title_->setAnchorPoint(Vec2(0.5f, 0.5f));
  title_->setInnerPart(true);
  addChild(title_, kTitleZ);
}

bool Button::loadTextureNormal(const std::string& name, ImageSourceKind kind) {
  if (!normal_.load(name, kind)) return false;
  const Size& size = getContentSize();
  // Only a button with both sides 0 takes the picture's size, so swapping pictures later does not
  // resize it.
  if (size.width == 0 && size.height == 0) setContentSize(normal_.getSize());
  return true;
}

bool Button::loadTexturePressed(const std::string& name, ImageSourceKind kind) {
  return pressed_.load(name, kind);
}

bool Button::loadTextureDisabled(const std::string& name, ImageSourceKind kind) {
  return disabled_.load(name, kind);
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, ImageSourceKind kind) {
  // Each result goes into its own local first. Chaining the calls with && would skip the remaining
  // pictures after the first failure.
  const bool a = loadTextureNormal(normal, kind);
  const bool b = loadTexturePressed(pressed, kind);
  const bool c = loadTextureDisabled(disabled, kind);
  return a && b && c;
}

void Button::setTitleText(const std::string& text) { title_->setText(text); }
std::string Button::getTitleText() const { return title_->getText(); }
void Button::setTitleFontSize(float size) { title_->setFontSize(size); }
void Button::setTitleColor(const Color3B& color) { title_->setTextColor(color); }
void Button::setTitleFontName(const std::string& name) { title_->setFontName(name); }

void Button::setPressedActionEnabled(bool on) {
  zoomOnPress_ = on;
  // zoomOnPress_ is already false here, so the call sees no zoom wanted and restores the scale of
  // a button switched off in mid-press.
  if (!on && zoomed_) onPressStateChanged();
}

void Button::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  placeTitle();
}

void Button::placeTitle() {
  if (title_) title_->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
}

void Button::onPressStateChanged() {
  const bool zoom = zoomOnPress_ && isHighlighted();
  // Acting only on a change keeps an enlarged scale from being saved as the original: scale 2
  // grows to 2.2 and returns to 2, however often this is called.
  if (zoom == zoomed_) return;
  if (zoom) {
    scaleBeforeZoomX_ = getScaleX();
    scaleBeforeZoomY_ = getScaleY();
    setScale(scaleBeforeZoomX_ * kPressedZoom, scaleBeforeZoomY_ * kPressedZoom);
  } else {
    setScale(scaleBeforeZoomX_, scaleBeforeZoomY_);
  }
  zoomed_ = zoom;
}

void Button::draw(RenderTarget& target, const DrawState& self) {
  const Rect box(0, 0, getContentSize().width, getContentSize().height);
  const WidgetImage* image = &normal_;
  // Disabled wins over pressed. With no disabled picture the other two stay in use, and
  // dimsWhenNotBright answers true instead.
  if (!isBright() && disabled_.isLoaded()) {
    image = &disabled_;
  } else if (isHighlighted() && pressed_.isLoaded()) {
    image = &pressed_;
  }
  image->draw(target, box, self);
}

void Button::copySpecialProperties(const Widget& source) {
  // The cast is unchecked, so `source` must be a Button. The title's text is copied into this
  // button's own child, never shared.
  const auto& from = static_cast<const Button&>(source);
  normal_ = from.normal_;
  pressed_ = from.pressed_;
  disabled_ = from.disabled_;
  zoomOnPress_ = from.zoomOnPress_;
  title_->copyTextFrom(*from.title_);
  placeTitle();
}

}  // namespace engine::ui

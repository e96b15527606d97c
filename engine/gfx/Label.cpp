/*
 * Renders a string into a texture once and draws that texture each frame. Setters that change the
 * glyphs or their layout call renderText, which replaces texture_ and sets the content size; draw
 * then crops and places the result. The glyphs are rendered white, so any other colour comes from
 * the DrawState handed to the target.
 */
#include "engine/gfx/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/Texture.h"

namespace engine {

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& fontName,
                                     float fontSize, const Size& dimensions, TextHAlignment hAlign,
                                     TextVAlignment vAlign) {
  auto label = std::make_shared<Label>();
  // The fields are set directly, not through the setters, so the text is rendered once.
  label->text_ = text;
  label->fontName_ = fontName;
  label->fontSize_ = fontSize;
  label->dimensions_ = dimensions;
  label->hAlign_ = hAlign;
  label->vAlign_ = vAlign;
  label->renderText();
  return label;
}

Label::Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); }
Label::~Label() = default;

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  renderText();
}

void Label::setFontName(const std::string& fontName) {
  if (fontName == fontName_) return;
  fontName_ = fontName;
  renderText();
}

void Label::setFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  renderText();
}

void Label::setDimensions(const Size& dimensions) {
  // Zero on an axis means no limit there, and negative input is treated the same way.
  dimensions_ = Size{std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height)};
  renderText();
}

void Label::setHorizontalAlignment(TextHAlignment align) {
  if (align == hAlign_) return;
  hAlign_ = align;
  renderText();
}

void Label::setVerticalAlignment(TextVAlignment align) {
  vAlign_ = align;  // placement only: nothing to render again
}

Size Label::getTextSize() const { return texture_ ? texture_->getContentSize() : Size{}; }

void Label::renderText() {
  // Dropped first, so empty text or a failed render leaves no texture and draw shows nothing.
  texture_.reset();
  // Recorded even if rendering fails below, so draw does not retry on every frame.
  fontGeneration_ = FontCache::getInstance()->generation();
  const bool boxed = dimensions_.width > 0 || dimensions_.height > 0;
  if (!text_.empty()) {
    TTF_Font* font = FontCache::getInstance()->getFont(fontName_, int(std::lround(fontSize_)));
    if (font) {
      int wrapped = TTF_WRAPPED_ALIGN_LEFT;
      if (hAlign_ == TextHAlignment::Center) wrapped = TTF_WRAPPED_ALIGN_CENTER;
      if (hAlign_ == TextHAlignment::Right) wrapped = TTF_WRAPPED_ALIGN_RIGHT;
      // The font handle is shared through the cache and keeps its alignment, so another label's
      // setting must be overwritten before each render.
      TTF_SetFontWrappedAlign(font, wrapped);
      // A wrap width of 0 breaks lines only at newlines.
      const Uint32 wrap = dimensions_.width > 0 ? Uint32(dimensions_.width) : 0;
      SDL_Surface* surface =
          TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
      if (surface) {
        texture_ = Texture::fromSurface(surface);
      } else {
        log("Label: cannot render \"%s\": %s", text_.c_str(), TTF_GetError());
      }
    }
  }
  if (boxed) {
    setContentSize(dimensions_);
  } else {
    setContentSize(getTextSize());
  }
}

void Label::draw(RenderTarget& target, const DrawState& self) {
  // Must precede the texture test, since rendering again may create or remove the texture.
  if (fontGeneration_ != FontCache::getInstance()->generation()) renderText();
  if (!texture_) return;
  const Size text = texture_->getContentSize();
  const Size& box = getContentSize();
  float w = text.width, h = text.height;
  float x = 0, y = 0;
  Rect source(0, 0, w, h);
  const bool boxed = dimensions_.width > 0 || dimensions_.height > 0;
  if (boxed) {
    // Cut what does not fit (bottom and right), then place by the alignments.
    w = std::min(w, box.width > 0 ? box.width : w);
    h = std::min(h, box.height > 0 ? box.height : h);
    source = Rect(0, 0, w, h);
    // An axis without a box size uses the text's own, giving an offset of 0. Text of 120x30 in a
    // 200x50 box gets x = 40 when centred and 80 at the right; y is 20 at the top, 10 in the
    // centre and 0 at the bottom.
    const float bw = box.width > 0 ? box.width : w, bh = box.height > 0 ? box.height : h;
    if (hAlign_ == TextHAlignment::Center) x = (bw - w) * 0.5f;
    if (hAlign_ == TextHAlignment::Right) x = bw - w;
    if (vAlign_ == TextVAlignment::Top) y = bh - h;
    if (vAlign_ == TextVAlignment::Center) y = (bh - h) * 0.5f;
  }
  target.drawTexture(*texture_, source, false, Rect(x, y, w, h), self);
}

}  // namespace engine

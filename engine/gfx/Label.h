// Label: UTF-8 text drawn with a TrueType font (FontCache). The text is rendered white
// once per change and kept as the label's own texture; the node's colour tints it, so
// setColor changes the text colour without rendering again. After the fonts were reloaded
// (FontCache::reloadAll) the text renders again at its next draw.
//
// Without dimensions the content size is the text's size (lines break only at "\n").
// With dimensions the text wraps at the width and sits in the box by the alignments; text
// taller than the box is cut at the bottom.
//
// A font that cannot be opened is reported; the label then shows nothing and measures
// (0, 0), and keeps its text.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/Node.h"

namespace engine {

class Texture;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
 public:
  static std::shared_ptr<Label> create(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = Size{},
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);
  Label();
  ~Label() override;

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontName(const std::string& fontName);
  const std::string& getFontName() const { return fontName_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  // (0, 0): no box.
  void setDimensions(const Size& dimensions);
  const Size& getDimensions() const { return dimensions_; }
  void setHorizontalAlignment(TextHAlignment align);
  TextHAlignment getHorizontalAlignment() const { return hAlign_; }
  void setVerticalAlignment(TextVAlignment align);
  TextVAlignment getVerticalAlignment() const { return vAlign_; }

  // The size of the rendered text itself (without the box).
  Size getTextSize() const;
  // The rendered text (nullptr when empty or the font is missing).
  Texture* getTexture() const { return texture_.get(); }

  void draw(RenderTarget& target, const DrawState& self) override;

 private:
  void renderText();

  std::string text_;
  std::string fontName_;
  float fontSize_ = 20;
  Size dimensions_;
  TextHAlignment hAlign_ = TextHAlignment::Left;
  TextVAlignment vAlign_ = TextVAlignment::Top;
  std::unique_ptr<Texture> texture_;
  unsigned fontGeneration_ = 0;  // FontCache::generation() when the text was rendered
};

}  // namespace engine

// Button: normal, pressed and disabled pictures and a centred title. It acts through its
// touch-event listener: on "ended", which only comes when a touch it took is released
// inside it. It plays nothing itself.
//
// "Disabled" here is the button's look while it is not bright (setBright(false)); a
// button that must not be drawn at all is disabled with setEnabled(false) like any widget.
//
// Threads: main thread only.
#pragma once

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

class Button : public Widget {
 public:
  static std::shared_ptr<Button> create();
  Button();
  std::string getDescription() const override { return "Button"; }

  // Each returns false (logged) when the picture cannot be found. Loading the normal
  // picture sizes a button that has no size yet.
  bool loadTextureNormal(const std::string& name, ImageSourceKind kind);
  bool loadTexturePressed(const std::string& name, ImageSourceKind kind);
  bool loadTextureDisabled(const std::string& name, ImageSourceKind kind);
  // All three at once.
  bool loadTextures(const std::string& normal, const std::string& pressed,
                    const std::string& disabled, ImageSourceKind kind);
  const WidgetImage& getNormalImage() const { return normal_; }

  void setTitleText(const std::string& text);
  std::string getTitleText() const;
  void setTitleFontSize(float size);
  void setTitleColor(const Color3B& color);
  void setTitleFontName(const std::string& name);
  Text* getTitle() const { return title_.get(); }

  // Grows by 10 % while pressed.
  void setPressedActionEnabled(bool on);
  bool isPressedActionEnabled() const { return zoomOnPress_; }

  void setContentSize(const Size& size) override;
  void draw(RenderTarget& target, const DrawState& self) override;

 protected:
  std::shared_ptr<Widget> createCloneInstance() const override { return create(); }
  void copySpecialProperties(const Widget& source) override;
  void onPressStateChanged() override;
  bool dimsWhenNotBright() const override { return !disabled_.isLoaded(); }

 private:
  void placeTitle();

  WidgetImage normal_, pressed_, disabled_;
  std::shared_ptr<Text> title_;
  bool zoomOnPress_ = false;
  bool zoomed_ = false;
  float scaleBeforeZoomX_ = 1, scaleBeforeZoomY_ = 1;
};

}  // namespace engine::ui

// PopupLayer: a popup built in code: a background picture (plain, or nine-slice when the
// popup is given a content size), an optional title and text, and a row of buttons
// spread evenly under the text. It takes every touch while shown (priority -128,
// swallowing; its own buttons, drawn above it, are served first). Pressing any button
// calls the callback with the button and closes the popup. On entering it lays itself
// out on the window and pops in from a tenth of its size.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/Color.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/TouchLayer.h"
#include "dialogs/Menu.h"

class PopupLayer : public engine::ui::TouchLayer {
 public:
  using Callback = std::function<void(engine::Node* button)>;

  static std::shared_ptr<PopupLayer> create();
  // Both backgrounds are made from `backgroundImage`.
  static std::shared_ptr<PopupLayer> create(const std::string& backgroundImage);
  PopupLayer() = default;
  ~PopupLayer() override;

  bool init();

  void setTitle(const std::string& text, float fontSize = 20,
                const engine::Color3B& color = engine::Color3B::white());
  void setContentText(const std::string& text, float fontSize = 20, int padding = 50,
                      int paddingTop = 100,
                      const engine::Color3B& color = engine::Color3B::white());
  void setCallbackFunc(Callback callback) { callback_ = std::move(callback); }
  // A button of two pictures with a centred title; the button row is moved by the offsets.
  bool addButton(const std::string& normalImage, const std::string& selectedImage,
                 const std::string& title, const engine::Color3B& color, int tag,
                 float xOffset = 0, float yOffset = 0);
  void buttonCallback(engine::Node* sender);

  Menu* getMenuButton() const { return menuButton_.get(); }
  void setMenuButton(std::shared_ptr<Menu> menu) { menuButton_ = std::move(menu); }
  engine::Sprite* getSpriteBackGround() const { return spriteBackGround_.get(); }
  void setSpriteBackGround(std::shared_ptr<engine::Sprite> s) { spriteBackGround_ = std::move(s); }
  engine::NineSliceSprite* getSprite9BackGround() const { return sprite9BackGround_.get(); }
  void setSprite9BackGround(std::shared_ptr<engine::NineSliceSprite> s) {
    sprite9BackGround_ = std::move(s);
  }
  engine::Label* getLabelTitle() const { return labelTitle_.get(); }
  void setLabelTitle(std::shared_ptr<engine::Label> l) { labelTitle_ = std::move(l); }
  engine::Label* getLabelContentText() const { return labelContentText_.get(); }
  void setLabelContentText(std::shared_ptr<engine::Label> l) { labelContentText_ = std::move(l); }

  int getContentPadding() const { return contentPadding_; }
  int getContentPaddingTop() const { return contentPaddingTop_; }

  void onEnter() override;
  void onExit() override;
  bool onTouchBegan(const engine::ui::Touch& touch) override;

 private:
  // Adds `child` unless it is already one of ours (a popup may enter more than once).
  void adopt(const std::shared_ptr<engine::Node>& child, int z = 0, int tag = kInvalidTag);

  int contentPadding_ = 0;
  int contentPaddingTop_ = 0;
  Callback callback_;
  std::shared_ptr<Menu> menuButton_;
  std::shared_ptr<engine::Sprite> spriteBackGround_;
  std::shared_ptr<engine::NineSliceSprite> sprite9BackGround_;
  std::shared_ptr<engine::Label> labelTitle_;
  std::shared_ptr<engine::Label> labelContentText_;
};

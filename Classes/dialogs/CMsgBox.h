// CMsgBox: the message box with a title, a text and OK (type 0) or OK and Cancel
// (type 1) buttons, built in code. It sits on the running scene's first layer under tag
// 9999 (one per layer) at z-order 10000, takes every touch first (priority -129,
// swallowing) and hands it to its own buttons. Pressing a button stores the result
// (0 OK, 1 Cancel), calls the callback and closes the box.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/ColorLayer.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/TouchLayer.h"
#include "dialogs/Menu.h"

enum EN_MSG_BOX_TYPE { EN_MSG_BOX_OK = 0, EN_MSG_BOX_OK_CANCEL = 1 };

class CMsgBox : public engine::ui::TouchLayer {
 public:
  static constexpr int kResultNone = -1;
  using Callback = std::function<void(CMsgBox& box)>;

  // Null (logged) when there is no layer to put it on or the layer already has a box.
  static std::shared_ptr<CMsgBox> ShowMsg(const std::string& title, const std::string& text,
                                          EN_MSG_BOX_TYPE type, Callback callback = nullptr);
  static std::shared_ptr<CMsgBox> create();
  CMsgBox();

  void Init(const std::string& title, const std::string& text, engine::Node* parent,
            EN_MSG_BOX_TYPE type, Callback callback);
  void onMenu(MenuItem* sender);

  // -1 until a button is pressed, then 0 (OK) or 1 (Cancel).
  int getResult() const { return result_; }
  Menu* getMenu() const { return menu_.get(); }
  engine::Label* getTitleLabel() const { return title_.get(); }
  engine::Label* getContentLabel() const { return content_.get(); }
  engine::Sprite* getBackground() const { return background_.get(); }

  bool onTouchBegan(const engine::ui::Touch& touch) override;
  void onTouchMoved(const engine::ui::Touch& touch) override;
  void onTouchEnded(const engine::ui::Touch& touch) override;
  void onTouchCancelled(const engine::ui::Touch& touch) override;
  void onEnter() override;

 private:
  std::shared_ptr<Menu> menu_;
  bool menuTookTouch_ = false;
  int result_ = kResultNone;
  Callback callback_;
  engine::Node* parent_ = nullptr;
  std::shared_ptr<engine::Label> title_;
  std::shared_ptr<engine::Label> content_;
  const int resultOk_ = 0;
  const int resultCancel_ = 1;
  std::shared_ptr<engine::ColorLayer> shade_;
  std::shared_ptr<engine::Sprite> background_;
};

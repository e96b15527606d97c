// MessageLayer: the toast, a short text on a dark strip in the middle of the screen. It
// waits 2 s, fades out over 1 s and removes itself. A tap closes it at once when
// tap-to-close is set; the back key (when allowed) confirms it and also removes the
// companion node given with it. It sees every touch without taking it from the layers
// below (priority -1, not swallowing). Shown through MessageBox() under tag 11.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "base/CNotification.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "dialogs/ModalLayer.h"

class MessageLayer : public ModalLayer, public CNotifyMonitor {
 public:
  static constexpr float kShowSeconds = 2.0f;
  static constexpr float kFadeSeconds = 1.0f;

  // Null (logged) when the layout cannot be loaded.
  static std::shared_ptr<MessageLayer> create();
  // A new scene holding one message layer (tag 11, z-order 0).
  static std::shared_ptr<engine::SceneNode> scene();
  MessageLayer();

  bool init();
  void Notify(CNotification*) override {}

  void setMessageUTF8(const std::string& text);
  // Message and title come in GBK; an empty title becomes the system-tips text.
  void setMessageWithCallBack(const std::string& message, const std::string& title,
                              int callbackId);
  void setAllowBack(bool allow) { allowBack_ = allow; }
  void setTapToClose(bool on) { tapToClose_ = on; }
  void setCompanion(const std::shared_ptr<engine::Node>& node) { companion_ = node; }

  const std::string& getMessage() const { return message_; }
  const std::string& getTitle() const { return title_; }
  int getCallbackId() const { return callbackId_; }
  bool isAllowBack() const { return allowBack_; }
  bool isTapToClose() const { return tapToClose_; }

  void keyBackClicked() override;
  void menuCallbackConfirm(engine::ui::Widget* sender, engine::ui::TouchEventType event);
  void menuCallbackCancel(engine::ui::Widget* sender, engine::ui::TouchEventType event);
  void FadeOutMessageBox(float delta);
  void FadeOutMessageBoxCallback(engine::Node* node);

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  bool onTouchBegan(const engine::ui::Touch& touch) override;
  void onTouchEnded(const engine::ui::Touch& touch) override;

 private:
  void close(bool withCompanion);

  std::string title_;
  std::string message_;
  bool allowBack_ = true;
  bool tapToClose_ = true;
  int callbackId_ = 0;
  std::weak_ptr<engine::Node> companion_;
  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;
  std::shared_ptr<engine::ui::Widget> panel_;    // "panel_msg"
  std::shared_ptr<engine::ui::Widget> message_panel_;  // "PanelExit1"
  std::shared_ptr<engine::ui::Text> label_;      // "labtxt"
};

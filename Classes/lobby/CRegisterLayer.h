// CRegisterLayer: the phone dialog of the start scene ("register.json"). Mode 0 registers
// a phone account ("Panel_Register"), mode 1 resets its password through the phone
// ("Panel_RegainPwd"). The player types the number, asks for a code (the button is usable
// once the number has 11 bytes, then counts 90 s down), types the code and a password and
// submits. A registration stores the phone account and its password digest, so the
// login dialog offers it; a reset stores the new digest and makes it the web session.
// Every answer is shown as a toast; the dialog stays open with its texts.
//
// A modal layer tinted black (alpha 165) that sees every touch without swallowing
// (priority -1); its layout's full-screen root keeps touches from the scene beneath.
// Attached under tag 22. No button plays a click sound.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "base/CNotification.h"
#include "dialogs/ModalLayer.h"
#include "engine/gfx/Node.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "lobby/PhoneForm.h"

class CRegisterLayer : public ModalLayer, public CNotifyMonitor {
 public:
  static constexpr const char* kLayoutFile = "register.json";
  static constexpr int kModeRegister = 0;
  static constexpr int kModeRecover = 1;

  static std::shared_ptr<CRegisterLayer> create();
  CRegisterLayer();
  ~CRegisterLayer() override;

  bool init();
  void setMode(int mode) { mode_ = mode; }
  int getMode() const { return mode_; }
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void keyBackClicked() override {}

  void onTimer(float dt) { form_.pin().onTimer(dt); }
  // EN_NOTIFY_WEB_MOBILE_PIN, EN_NOTIFY_WEB_MOBILE_REGISTER, EN_NOTIFY_WEB_FIND_PASSWORD.
  void Notify(CNotification* notification) override;

  const PinCodeButton& pinButton() const { return form_.pin(); }
  engine::ui::Widget* getRoot() const { return root_.get(); }

 private:
  void MobilePinCallback(int errorCode);
  void RegisterCallBack(int errorCode);
  void RegainPwdCallback(int errorCode);
  // "btnopera": registers the number or sets its new password, by the mode.
  void Submit();

  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;
  std::shared_ptr<engine::ui::Widget> panel_;
  PhoneForm form_{"CRegisterLayer", kLayoutFile};
  int mode_ = kModeRegister;
  // The digest of the password last submitted (what a success stores).
  std::string submittedDigest_;
  std::string submittedPhone_;
};

// Attaches a new dialog in `mode` to `parent` (the running scene when null) at z 9999
// under tag 22. Returns it, or null.
std::shared_ptr<CRegisterLayer> AppendRegisterLayer(engine::Node* parent, int mode);
// Takes tag 22 off `parent`; nothing without a parent.
void RemoveRegisterLayer(engine::Node* parent);

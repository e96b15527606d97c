// CBindPhoneLayer: ties a phone number to the account in use, typically a guest account
// made from the device ("bindphone.json"). The player types the number, asks for a code
// (the button is usable once the number has 11 bytes, then counts 90 s down), types the
// code and a new password and binds. The number, the password and the code are checked
// before anything is sent. A binding the service accepts makes the account a phone
// account: the number and the password digest are stored where the login reads them, the
// dialog closes and the binding state is asked for again, so that the player
// information shows it. Every answer is shown as a toast; a refused dialog stays open
// with its texts.
//
// A modal layer tinted black (alpha 165) that sees every touch without swallowing
// (priority -1); its layout's full-screen root keeps touches from the scene beneath.
// Attached under tag 21 (BindPhoneAttach.h). No button plays a click sound.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "base/CNotification.h"
#include "dialogs/ModalLayer.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "lobby/PhoneForm.h"

class CBindPhoneLayer : public ModalLayer, public CNotifyMonitor {
 public:
  static constexpr const char* kLayoutFile = "bindphone.json";
  // The bound-phone marker stored after a binding (distinct from the login markers).
  static constexpr const char* kBoundPhoneMarker = "A5E07C3B9D214F68B1C9E2D7F4A3068B";

  static std::shared_ptr<CBindPhoneLayer> create();
  CBindPhoneLayer();
  ~CBindPhoneLayer() override;

  bool init();
  void onEnter() override;
  void onExit() override;

  void onTimer(float dt) { form_.pin().onTimer(dt); }
  // EN_NOTIFY_WEB_MOBILE_PIN and EN_NOTIFY_WEB_MOBILE_BIND.
  void Notify(CNotification* notification) override;

  const PinCodeButton& pinButton() const { return form_.pin(); }

 private:
  void MobilePinCallback(int errorCode);
  void BindMobileCallback(int errorCode);
  // "btnbind": the checked form goes to the web service.
  void BindPhone();
  // The language key of the first field that cannot be sent, or "".
  std::string firstFault() const;

  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;
  PhoneForm form_{"CBindPhoneLayer", kLayoutFile};
  // The number and password digest last submitted (what a success stores).
  std::string submittedPhone_;
  std::string submittedDigest_;
};

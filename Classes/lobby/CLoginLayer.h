// CLoginLayer: the account login dialog of the start scene ("login_new.json"): account
// and password fields, the login and back buttons. The account field starts with the
// account of the last phone registration. Pressing login checks the texts (a toast
// names what is wrong), shows the loading overlay and logs in with the typed account;
// the logon's success opens the lobby. A refused logon is the start scene's to show.
//
// A modal layer tinted black (alpha 165) that sees every touch without swallowing
// (priority -1); its layout's full-screen root takes the touches that begin outside the
// dialog, so the start scene beneath never reacts. Attached under tag 20.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "base/CNotification.h"
#include "engine/gfx/Node.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "dialogs/ModalLayer.h"

class CLoginLayer : public ModalLayer, public CNotifyMonitor {
 public:
  static constexpr const char* kLayoutFile = "login_new.json";

  // Null (logged) when the layout cannot be loaded.
  static std::shared_ptr<CLoginLayer> create();
  CLoginLayer();
  ~CLoginLayer() override;

  bool init();
  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;
  // EN_NOTIFY_LOGON_SUCCESS: the lobby, with a 0.6 s fade.
  void Notify(CNotification* notification) override;

  void menuLogin(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);

  engine::ui::Widget* getRoot() const { return root_.get(); }

 private:
  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;
  std::shared_ptr<engine::ui::Widget> panel_;
  std::shared_ptr<engine::ui::TextField> account_;
  std::shared_ptr<engine::ui::TextField> password_;
  bool listening_ = false;
};

// Attaches a new login dialog to `parent` (the running scene when null) at z 9999 under
// tag 20. Returns it, or null.
std::shared_ptr<CLoginLayer> AppendLoginLayer(engine::Node* parent);
// Takes tag 20 off `parent` without clean-up; nothing without a parent.
void RemoveLoginLayer(engine::Node* parent);

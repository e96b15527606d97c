/*
 * Runs the account login dialog from its attachment to its removal. Loading finds the fields,
 * entering the scene wires the buttons and subscribes to the logon success, and leaving it undoes
 * the subscription, with listening_ keeping the two in step. A login press checks the texts
 * locally and hands them to CGamePlayer; the result comes back later through Notify, which opens
 * the lobby and takes the dialog down. The two free functions attach and remove the dialog by its
 * tag, so callers need not keep a pointer.
 */
#include "lobby/CLoginLayer.h"

#include "SceneRouter.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "engine/core/Log.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/WidgetLookup.h"
#include "dialogs/CenteredLayout.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"
#include "dialogs/LoadingLayer.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

std::shared_ptr<CLoginLayer> CLoginLayer::create() {
  // The layer must be owned by a shared_ptr from the start, because closing it relies on
  // shared_from_this.
  auto layer = std::make_shared<CLoginLayer>();
  if (!layer->init()) return nullptr;
  return layer;
}

CLoginLayer::CLoginLayer() { setEnteringTouch(dialog::kPriorityPassThrough, false); }

CLoginLayer::~CLoginLayer() {
  // Covers a layer destroyed without onExit; otherwise the message center would keep a pointer to
  // a dead object.
  if (listening_) CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_LOGON_SUCCESS, this);
}

bool CLoginLayer::init() {
  ModalLayer::init(engine::Color4B{0, 0, 0, 165});
  // The back key stays off until onEnter, so a dialog that is not yet on screen cannot be closed
  // by it.
  setKeypadEnabled(false);
  if (!AttachCenteredLayout(this, kLayoutFile, "CLoginLayer", group_, root_)) return false;

  panel_ = engine::ui::findWidget(root_.get(), "Panel_Login");
  if (!panel_) engine::log("CLoginLayer: %s has no \"Panel_Login\"", kLayoutFile);
  // Without the panel the search falls back to the whole layout, so the dialog can still work with
  // only a log line to show for it.
  const engine::Node* scope = panel_ ? panel_.get() : root_.get();
  if (auto check = engine::ui::findWidgetAs<engine::ui::CheckBox>(scope, "check_psw")) {
    check->setSelected(true);
  }
  account_ = engine::ui::findWidgetAs<engine::ui::TextField>(scope, "txtfield_account");
  password_ = engine::ui::findWidgetAs<engine::ui::TextField>(scope, "txtfield_password");
  if (account_) {
    account_->setText(loadDataByKey(CGamePlayer::kKeyOtherAccount));
  } else {
    engine::log("CLoginLayer: %s has no \"txtfield_account\"", kLayoutFile);
  }
  if (!password_) engine::log("CLoginLayer: %s has no \"txtfield_password\"", kLayoutFile);
  return true;
}

void CLoginLayer::onEnter() {
  ModalLayer::onEnter();
  if (panel_) WidgetAction_ScaleTo(panel_.get());
  const engine::Node* scope = panel_ ? panel_.get() : root_.get();
  // The lambda holds scope just for the two calls below, while the listeners keep only this and
  // the handler, so no widget pointer outlives onEnter.
  auto bind = [this, scope](const char* name,
                            void (CLoginLayer::*handler)(Widget*, TouchEventType)) {
    auto button = engine::ui::findWidgetAs<engine::ui::Button>(scope, name);
    if (!button) {
      engine::log("CLoginLayer: %s has no button \"%s\"", kLayoutFile, name);
      return;
    }
    button->setPressedActionEnabled(true);
    button->addTouchEventListener(
        [this, handler](Widget* sender, TouchEventType type) { (this->*handler)(sender, type); });
  };
  bind("btnlogin", &CLoginLayer::menuLogin);
  bind("btnback", &CLoginLayer::menuBack);
  // A layer can enter more than once; the flag keeps it from being registered twice.
  if (!listening_) {
    CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_LOGON_SUCCESS, this);
    listening_ = true;
  }
  setKeypadEnabled(true);
}

void CLoginLayer::onExit() {
  if (listening_) {
    CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_LOGON_SUCCESS, this);
    listening_ = false;
  }
  if (engine::ui::TextField* field = engine::ui::TextField::focused()) {
    // The focused field may belong to another dialog, so the focus is dropped only when it is one
    // of the two fields here.
    if (field == account_.get() || field == password_.get()) field->didNotSelectSelf();
  }
  ModalLayer::onExit();
}

void CLoginLayer::menuLogin(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  // A missing field reads as empty text and so ends in the matching message below.
  const std::string account = account_ ? account_->getText() : std::string();
  const std::string password = password_ ? password_->getText() : std::string();
  CGlobal* global = CGlobal::getInstance();
  if (account.empty()) {
    MessageBox(global->GetText("LL_LoginNameError"));
    return;
  }
  if (password.empty()) {
    MessageBox(global->GetText("LL_LoginPWDError"));
    return;
  }
  if (checkIsPassword(password) == 0) {
    MessageBox(global->GetText("LL_LoginPWDChkError"));
    return;
  }
  // The overlay goes up before the request, so that Notify finds it to remove even if the answer
  // comes quickly.
  AppendLoadingLayer(nullptr, LoadingLayer::kModeFullPanel);
  CGamePlayer::getInstance()->UseAccountLogin(account, password, true);
}

void CLoginLayer::menuBack(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  keyBackClicked();
}

void CLoginLayer::keyBackClicked() {
  auto self = shared_from_this();  // removal drops the parent's reference
  RemoveLoginLayer(getParent());
}

void CLoginLayer::Notify(CNotification* notification) {
  if (notification == nullptr) return;
  RemoveLoadingLayer();
  if (notification->id != EN_NOTIFY_LOGON_SUCCESS) return;
  engine::log("CLoginLayer: account logon done, opening the lobby");
  // Opening the lobby or leaving the parent may drop the last reference, so this one keeps the
  // object alive to the end. The parent is tested afterwards because the scene change may already
  // have detached the layer.
  auto self = shared_from_this();
  SceneRouter::ShowLobby();
  if (getParent()) removeFromParent(true);
}

std::shared_ptr<CLoginLayer> AppendLoginLayer(engine::Node* parent) {
  if (!parent) parent = engine::SceneNode::getRunning().get();
  if (!parent) {
    engine::log("AppendLoginLayer: no parent and no running scene");
    return nullptr;
  }
  auto layer = CLoginLayer::create();
  if (!layer) return nullptr;
  parent->addChild(layer, dialog::kZDialog, dialog::kTagLoginLayer);
  return layer;
}

void RemoveLoginLayer(engine::Node* parent) {
  if (parent && parent->getChildByTag(dialog::kTagLoginLayer)) {
    // The tag is looked up first, so calling this when no dialog is open does nothing.
    parent->removeChildByTag(dialog::kTagLoginLayer, false);
  }
}

/*
 * Runs the phone dialog in one of two modes, registering an account or resetting its password.
 * AppendRegisterLayer creates the layer, sets the mode and attaches it; the panel for that mode is
 * picked when the enter transition finishes, so a mode set later changes the answer handling but
 * not the panel shown. Submit remembers the phone and the password digest and sends the web
 * action. The answer comes back through the message center to Notify, which hands it on by id and
 * mode, and the callbacks store the remembered values on success.
 */
#include "lobby/CRegisterLayer.h"

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/CProtectedStore.h"
#include "base/DeviceBridge.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "dialogs/CenteredLayout.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/WidgetLookup.h"
#include "lobby/PhoneAnswerText.h"
#include "web/CHTTPRequest.h"
#include "web/PercentEncoding.h"
#include "web/WebAction.h"


namespace {
// The constructor and the destructor both walk this one list, so an id added here is registered
// and removed together.
const EN_NOTIFY_ID kAnswers[] = {EN_NOTIFY_WEB_MOBILE_PIN, EN_NOTIFY_WEB_MOBILE_REGISTER,
                                 EN_NOTIFY_WEB_FIND_PASSWORD};
}

std::shared_ptr<CRegisterLayer> CRegisterLayer::create() {
  auto layer = std::make_shared<CRegisterLayer>();
  if (!layer->init()) return nullptr;
  return layer;
}

// The message center is given a raw `this`, so the registration lasts exactly as long as the
// object and the destructor has to undo it.
CRegisterLayer::CRegisterLayer() {
  setEnteringTouch(dialog::kPriorityPassThrough, false);
  for (EN_NOTIFY_ID id : kAnswers) CMessageCenter::getInstance()->AddListenner(id, this);
}

CRegisterLayer::~CRegisterLayer() {
  for (EN_NOTIFY_ID id : kAnswers) CMessageCenter::getInstance()->RemoveListenner(id, this);
}

// False means the layout could not be attached, and create() then returns null. A missing
// "panel_root" is merely logged. The keypad stays off until onEnter turns it on.
bool CRegisterLayer::init() {
  ModalLayer::init(engine::Color4B{0, 0, 0, 165});
  setKeypadEnabled(false);
  if (!AttachCenteredLayout(this, kLayoutFile, "CRegisterLayer", group_, root_)) return false;
  if (!engine::ui::findWidget(root_.get(), "panel_root"))
    engine::log("CRegisterLayer: %s has no \"panel_root\"", kLayoutFile);
  return true;
}

void CRegisterLayer::onEnter() {
  ModalLayer::onEnter();
  WidgetAction_ScaleTo(root_.get());
  setKeypadEnabled(true);
}

void CRegisterLayer::onEnterTransitionDidFinish() {
  ModalLayer::onEnterTransitionDidFinish();
  if (panel_) return;  // bound once; a dialog keeps its mode while it is open
  // Bound before the panels are looked up, so the close button is connected even when the panel
  // for the mode is missing and the method returns early.
  form_.bindClose(root_.get(), shared_from_this(), RemoveRegisterLayer);
  auto registerPanel = engine::ui::findWidget(root_.get(), "Panel_Register");
  auto recoverPanel = engine::ui::findWidget(root_.get(), "Panel_RegainPwd");
  // A mode other than kModeRecover gets the register panel, the same split the visibility calls
  // and Submit use.
  panel_ = mode_ == kModeRecover ? recoverPanel : registerPanel;
  if (!panel_) {
    engine::log("CRegisterLayer: %s has no panel for mode %d", kLayoutFile, mode_);
    return;
  }
  SetWidgetVisibleStatus(registerPanel.get(), mode_ != kModeRecover, mode_ != kModeRecover);
  SetWidgetVisibleStatus(recoverPanel.get(), mode_ == kModeRecover, mode_ == kModeRecover);

  form_.attach(this, panel_.get(), true);
  // The mode is read when the button is pressed: requestCode gets 1 for a reset and 0 for a
  // registration.
  form_.bindButton(panel_.get(), "btngetpin",
                   [this] { form_.requestCode(mode_ == kModeRecover ? 1 : 0); });
  form_.bindButton(panel_.get(), "btnopera", [this] { Submit(); });
}

void CRegisterLayer::onExit() {
  form_.releaseFocus();
  ModalLayer::onExit();
}

// Checks the password alone before sending; the phone and the code go out as typed and the server
// judges them. Typed text is percent-encoded so that a character such as "&" cannot split the
// parameter string.
void CRegisterLayer::Submit() {
  const std::string password = form_.password();
  if (!IsPhonePassword(password)) {
    MessageBox(CGlobal::getInstance()->GetText("REL_PasswordCheck"));
    return;
  }
  // Kept in members because the fields can still be edited while the request is under way; the
  // callbacks must store what was sent, not what the fields show by then.
  submittedPhone_ = form_.phone();
  submittedDigest_ = getMD5(password);
  const std::string phone = PercentEncode(submittedPhone_);
  const std::string code = PercentEncode(form_.code());
  if (mode_ == kModeRecover) {
    CHTTPRequest::getInstance()->SendAction(
        web_action::kFindPasswordByMobile,
        FormatWebParameters(web_action::kFindPasswordByMobile.format, phone.c_str(),
                            submittedDigest_.c_str(), code.c_str()));
    return;
  }
  CHTTPRequest::getInstance()->SendAction(
      web_action::kMobileRegister,
      FormatWebParameters(web_action::kMobileRegister.format, phone.c_str(),
                          submittedDigest_.c_str(), code.c_str(),
                          PercentEncode(getChannelId()).c_str()));
}

// A missing or non-object answer is dropped without a toast. The register and reset answers are
// taken only in their own mode, while a code answer is handled in both.
void CRegisterLayer::Notify(CNotification* notification) {
  if (!notification || !notification->data) return;
  const auto* answer = static_cast<const engine::JsonDocument*>(notification->data);
  if (!answer->IsObject()) return;
  const int errorCode = CHTTPRequest::GetIntFromJsonByKey(*answer, "ErrorCode");
  switch (notification->id) {
    case EN_NOTIFY_WEB_MOBILE_PIN: MobilePinCallback(errorCode); break;
    case EN_NOTIFY_WEB_MOBILE_REGISTER:
      if (mode_ == kModeRegister) RegisterCallBack(errorCode);
      break;
    case EN_NOTIFY_WEB_FIND_PASSWORD:
      if (mode_ == kModeRecover) RegainPwdCallback(errorCode);
      break;
    default: break;
  }
}

// The countdown starts on error code 0 alone, so a refused request does not start it.
void CRegisterLayer::MobilePinCallback(int errorCode) {
  if (errorCode == 0) {
    form_.pin().startCountdown();
    return;
  }
  MessageBox(CGlobal::getInstance()->GetText(PhoneAnswerKey(PhoneAnswer::RegisterDialogCode, errorCode)));
}

void CRegisterLayer::RegisterCallBack(int errorCode) {
  if (errorCode == 0) {
    // The account name and its digest belong together: both come from the same Submit call.
    saveDataByKeyValue(CGamePlayer::kKeyOtherAccount, submittedPhone_);
    // Digests live in the protected store, where the login reads them.
    if (!CProtectedStore::getInstance()->SaveSecret(CGamePlayer::kKeyOtherPassword, submittedDigest_))
      engine::log("CRegisterLayer: the new password could not be stored");
  }
  MessageBox(CGlobal::getInstance()->GetText(PhoneAnswerKey(PhoneAnswer::Register, errorCode)),
             shared_from_this());
}

// Unlike a registration, a reset leaves the saved account name as it is. The session value has to
// follow the new digest, since web requests built from GetSessionValue would otherwise carry the
// old one.
void CRegisterLayer::RegainPwdCallback(int errorCode) {
  if (errorCode == 0) {
    if (!CProtectedStore::getInstance()->SaveSecret(CGamePlayer::kKeyOtherPassword, submittedDigest_))
      engine::log("CRegisterLayer: the new password could not be stored");
    CHTTPRequest::getInstance()->SetSessionValue(submittedDigest_);
  }
  MessageBox(CGlobal::getInstance()->GetText(PhoneAnswerKey(PhoneAnswer::ResetPassword, errorCode)),
             shared_from_this());
}

std::shared_ptr<CRegisterLayer> AppendRegisterLayer(engine::Node* parent, int mode) {
  if (!parent) parent = engine::SceneNode::getRunning().get();
  if (!parent) {
    engine::log("AppendRegisterLayer: no parent and no running scene");
    return nullptr;
  }
  auto layer = CRegisterLayer::create();
  if (!layer) return nullptr;
  // Must come before the transition finishes, because the panel is chosen there once.
  layer->setMode(mode);
  parent->addChild(layer, dialog::kZDialog, dialog::kTagRegisterLayer);
  return layer;
}

void RemoveRegisterLayer(engine::Node* parent) {
  if (parent && parent->getChildByTag(dialog::kTagRegisterLayer)) {
    parent->removeChildByTag(dialog::kTagRegisterLayer, true);
  }
}

#include "lobby/CBindPhoneLayer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/CProtectedStore.h"
#include "base/DeviceBridge.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "lobby/BindPhoneAttach.h"
#include "dialogs/CenteredLayout.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetLookup.h"
#include "lobby/PhoneAnswerText.h"
#include "web/CHTTPRequest.h"
#include "web/PercentEncoding.h"
#include "web/WebAction.h"

using engine::ui::TextFieldEvent;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {
const EN_NOTIFY_ID kAnswers[] = {EN_NOTIFY_WEB_MOBILE_PIN, EN_NOTIFY_WEB_MOBILE_BIND};
constexpr int kBindCodeKind = 2;

bool AllDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string Text(const std::string& key) { return CGlobal::getInstance()->GetText(key); }
}  // namespace

std::shared_ptr<CBindPhoneLayer> CBindPhoneLayer::create() {
  auto layer = std::make_shared<CBindPhoneLayer>();
  if (!layer->init()) return nullptr;
  return layer;
}

CBindPhoneLayer::CBindPhoneLayer() {
  setEnteringTouch(dialog::kPriorityPassThrough, false);
  for (EN_NOTIFY_ID id : kAnswers) CMessageCenter::getInstance()->AddListenner(id, this);
}

CBindPhoneLayer::~CBindPhoneLayer() {
  for (EN_NOTIFY_ID id : kAnswers) CMessageCenter::getInstance()->RemoveListenner(id, this);
}

bool CBindPhoneLayer::init() {
  ModalLayer::init(engine::Color4B{0, 0, 0, 165});
  if (!AttachCenteredLayout(this, kLayoutFile, "CBindPhoneLayer", group_, root_)) return false;
  auto panel = engine::ui::findWidget(root_.get(), "Panel_BindPhone");
  if (!panel) {
    engine::log("CBindPhoneLayer: %s has no \"Panel_BindPhone\"", kLayoutFile);
    return false;
  }
  auto bind = [this](const char* name, void (CBindPhoneLayer::*handler)(Widget*, TouchEventType)) {
    auto button = engine::ui::findWidgetAs<engine::ui::Button>(root_.get(), name);
    if (!button) {
      engine::log("CBindPhoneLayer: %s has no button \"%s\"", kLayoutFile, name);
      return;
    }
    button->addTouchEventListener(
        [this, handler](Widget* sender, TouchEventType type) { (this->*handler)(sender, type); });
  };
  bind("btnback", &CBindPhoneLayer::BtnCloseClick);
  phone_ = engine::ui::findWidgetAs<engine::ui::TextField>(panel.get(), "txtfield_phone");
  password_ = engine::ui::findWidgetAs<engine::ui::TextField>(panel.get(), "txtfield_password");
  code_ = engine::ui::findWidgetAs<engine::ui::TextField>(panel.get(), "txtfield_pincode");
  if (phone_) {
    phone_->addEventListener(
        [this](engine::ui::TextField* sender, TextFieldEvent event) { TxtFieldEvent(sender, event); });
  }
  if (!phone_ || !password_ || !code_)
    engine::log("CBindPhoneLayer: %s lacks a text field", kLayoutFile);
  pin_.attach(this, panel.get(), false);  // dim and untouchable, but visible
  bind("btngetpin", &CBindPhoneLayer::BtnGetPinClick);
  bind("btnbind", &CBindPhoneLayer::BtnBindPhoneClick);
  setKeypadEnabled(true);
  return true;
}

void CBindPhoneLayer::onEnter() {
  ModalLayer::onEnter();
  WidgetAction_ScaleTo(this);
  setKeypadEnabled(true);
}

void CBindPhoneLayer::onExit() {
  if (engine::ui::TextField* field = engine::ui::TextField::focused()) {
    if (field == phone_.get() || field == password_.get() || field == code_.get())
      field->didNotSelectSelf();
  }
  ModalLayer::onExit();
}

std::string CBindPhoneLayer::textOf(const std::shared_ptr<engine::ui::TextField>& field) const {
  return field ? field->getText() : std::string();
}

void CBindPhoneLayer::TxtFieldEvent(engine::ui::TextField* sender, TextFieldEvent event) {
  if (event != TextFieldEvent::InsertText && event != TextFieldEvent::DeleteBackward) return;
  pin_.phoneChanged(sender ? sender->getText() : std::string());
}

void CBindPhoneLayer::BtnCloseClick(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  auto self = shared_from_this();  // removal drops the parent's reference
  RemoveBindPhoneLayer(getParent());
}

void CBindPhoneLayer::BtnGetPinClick(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  const std::string params = FormatWebParameters(web_action::kRequestMobilePin.format,
                                                 PercentEncode(textOf(phone_)).c_str(), kBindCodeKind);
  CHTTPRequest::getInstance()->SendAction(web_action::kRequestMobilePin, params);
}

std::string CBindPhoneLayer::firstFault() const {
  const std::string phone = textOf(phone_);
  if (phone.size() != PinCodeButton::kPhoneBytes || !AllDigits(phone)) return "REL_PhoneNumberError";
  // An empty or foreign password would tie the account to a digest the login dialog
  // cannot produce, and the player could no longer log in with the number.
  if (!IsPhonePassword(textOf(password_))) return "REL_PasswordCheck";
  if (!AllDigits(textOf(code_))) return "REL_SMSVerifyFailed";
  return "";
}

void CBindPhoneLayer::BtnBindPhoneClick(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  const std::string fault = firstFault();
  if (!fault.empty()) {
    MessageBox(Text(fault));
    return;
  }
  submittedPhone_ = textOf(phone_);
  submittedDigest_ = getMD5(textOf(password_));
  const std::string device = getGetDeviceID();
  CHTTPRequest* web = CHTTPRequest::getInstance();
  web->SendAction(
      web_action::kMobileUpgrade,
      FormatWebParameters(web_action::kMobileUpgrade.format,
                          static_cast<int>(CGamePlayer::getInstance()->CurrentUserID()),
                          PercentEncode(web->GetSessionValue()).c_str(),
                          PercentEncode(submittedPhone_).c_str(), submittedDigest_.c_str(),
                          PercentEncode(textOf(code_)).c_str(),
                          device.empty() ? "-" : getMD5(device).c_str()));
}

void CBindPhoneLayer::Notify(CNotification* notification) {
  if (!notification || !notification->data) return;
  const auto* answer = static_cast<const engine::JsonDocument*>(notification->data);
  if (!answer->IsObject()) return;
  const int errorCode = CHTTPRequest::GetIntFromJsonByKey(*answer, "ErrorCode");
  switch (notification->id) {
    case EN_NOTIFY_WEB_MOBILE_PIN: MobilePinCallback(errorCode); break;
    case EN_NOTIFY_WEB_MOBILE_BIND: BindMobileCallback(errorCode); break;
    default: break;
  }
}

void CBindPhoneLayer::MobilePinCallback(int errorCode) {
  if (errorCode == 0) {
    pin_.startCountdown();
    return;
  }
  MessageBox(Text(PhoneAnswerKey(PhoneAnswer::BindDialogCode, errorCode)));
}

void CBindPhoneLayer::BindMobileCallback(int errorCode) {
  auto self = shared_from_this();  // the removal below drops the parent's reference
  if (errorCode == 0 && !submittedPhone_.empty()) {
    // From now on the account logs in as a phone account with the new password.
    CGamePlayer* player = CGamePlayer::getInstance();
    std::snprintf(player->m_szPassword, sizeof(player->m_szPassword), "%s", submittedDigest_.c_str());
    CHTTPRequest* web = CHTTPRequest::getInstance();
    web->SetSessionValue(submittedDigest_);
    saveDataByKeyValue(CGamePlayer::kKeyConfirm, kBoundPhoneMarker);
    saveDataByKeyValue(CGamePlayer::kKeyLoginKind, CGamePlayer::kOtherMarker);
    saveDataByKeyValue(CGamePlayer::kKeyOtherAccount, submittedPhone_);
    // Digests live in the protected store, where the login reads them.
    if (!CProtectedStore::getInstance()->SaveSecret(CGamePlayer::kKeyOtherPassword, submittedDigest_))
      engine::log("CBindPhoneLayer: the new password could not be stored");
    // The player information shows the state the service answers.
    web->SendAction(web_action::kGetBindStatus,
                    FormatWebParameters(web_action::kGetBindStatus.format,
                                        static_cast<int>(player->CurrentUserID()),
                                        PercentEncode(submittedDigest_).c_str()));
    RemoveBindPhoneLayer(getParent());
  }
  MessageBox(Text(PhoneAnswerKey(PhoneAnswer::Bind, errorCode)));
}

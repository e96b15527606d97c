/*
 * Binds a phone number to the current account through two web requests, one for a code and one for
 * the binding itself. init() connects the form's buttons; BindPhone() checks the fields through
 * firstFault(), remembers what it submits and sends it. The answers come back later through
 * Notify(), which reads the error code and passes it to the callback for that request. On success
 * the binding callback stores the remembered values, not what the fields hold by then.
 */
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
#include "engine/ui/WidgetLookup.h"
#include "lobby/PhoneAnswerText.h"
#include "web/CHTTPRequest.h"
#include "web/PercentEncoding.h"
#include "web/WebAction.h"


namespace {
const EN_NOTIFY_ID kAnswers[] = {EN_NOTIFY_WEB_MOBILE_PIN, EN_NOTIFY_WEB_MOBILE_BIND};
constexpr int kBindCodeKind = 2;

bool AllDigits(const std::string& text) {
  // std::all_of is true for an empty range, hence the separate test. The unsigned char parameter
  // keeps bytes above 127 from reaching std::isdigit as negative values, which it does not accept.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string Text(const std::string& key) { return CGlobal::getInstance()->GetText(key); }
}  // namespace

std::shared_ptr<CBindPhoneLayer> CBindPhoneLayer::create() {
  auto layer = std::make_shared<CBindPhoneLayer>();
  // init() runs after make_shared because it calls shared_from_this(), which needs an owning
  // shared_ptr.
  if (!layer->init()) return nullptr;
  return layer;
}

CBindPhoneLayer::CBindPhoneLayer() {
  setEnteringTouch(dialog::kPriorityPassThrough, false);
  // Registration precedes init(); if that fails, dropping the layer runs the destructor, which
  // removes both ids again.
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
  form_.bindClose(root_.get(), shared_from_this(), RemoveBindPhoneLayer);
  form_.attach(this, panel.get(), false);  // the code button: dim and untouchable, but visible
  form_.bindButton(root_.get(), "btngetpin", [this] { form_.requestCode(kBindCodeKind); });
  form_.bindButton(root_.get(), "btnbind", [this] { BindPhone(); });
  setKeypadEnabled(true);
  return true;
}

void CBindPhoneLayer::onEnter() {
  ModalLayer::onEnter();
  WidgetAction_ScaleTo(this);
  setKeypadEnabled(true);
}

void CBindPhoneLayer::onExit() {
  form_.releaseFocus();
  ModalLayer::onExit();
}

std::string CBindPhoneLayer::firstFault() const {
  const std::string phone = form_.phone();
  // Both tests are needed: eleven bytes with a space among them pass the first and fail the
  // second.
  if (phone.size() != PinCodeButton::kPhoneBytes || !AllDigits(phone)) return "REL_PhoneNumberError";
  // An empty or foreign password would tie the account to a digest the login dialog
  // cannot produce, and the player could no longer log in with the number.
  if (!IsPhonePassword(form_.password())) return "REL_PasswordCheck";
  // The code may have any length here, as long as it is non-empty and numeric.
  if (!AllDigits(form_.code())) return "REL_SMSVerifyFailed";
  return "";
}

void CBindPhoneLayer::BindPhone() {
  const std::string fault = firstFault();
  if (!fault.empty()) {
    MessageBox(Text(fault));
    return;
  }
  // Kept now because the player can edit the fields before the answer arrives.
  submittedPhone_ = form_.phone();
  submittedDigest_ = getMD5(form_.password());
  const std::string device = getGetDeviceID();
  CHTTPRequest* web = CHTTPRequest::getInstance();
  // The arguments must follow the order of the format: user id, session value, phone, password
  // digest, code, device digest. An empty device id is sent as "-" instead of a digest.
  web->SendAction(
      web_action::kMobileUpgrade,
      FormatWebParameters(web_action::kMobileUpgrade.format,
                          static_cast<int>(CGamePlayer::getInstance()->CurrentUserID()),
                          PercentEncode(web->GetSessionValue()).c_str(),
                          PercentEncode(submittedPhone_).c_str(), submittedDigest_.c_str(),
                          PercentEncode(form_.code()).c_str(),
                          device.empty() ? "-" : getMD5(device).c_str()));
}

void CBindPhoneLayer::Notify(CNotification* notification) {
  if (!notification || !notification->data) return;
  // The cast is unchecked: whoever posts either id must supply a JsonDocument as its data.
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
    // The wait starts once the service accepts the request, so a refusal does not start it.
    // Acceptance shows no message of its own.
    form_.pin().startCountdown();
    return;
  }
  MessageBox(Text(PhoneAnswerKey(PhoneAnswer::BindDialogCode, errorCode)));
}

void CBindPhoneLayer::BindMobileCallback(int errorCode) {
  auto self = shared_from_this();  // the removal below drops the parent's reference
  // A success that arrives without a submission from this dialog stores nothing, though the
  // message at the end is still shown.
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
    // getParent() is null if the dialog has already been taken off, which RemoveBindPhoneLayer
    // accepts.
    RemoveBindPhoneLayer(getParent());
  }
  MessageBox(Text(PhoneAnswerKey(PhoneAnswer::Bind, errorCode)));
}

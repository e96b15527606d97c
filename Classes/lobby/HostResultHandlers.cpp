#include "lobby/HostResultHandlers.h"

#include "base/CHostCallbacks.h"
#include "base/CMessageCenter.h"
#include "database/CGamePlayer.h"
#include "database/CTaskData.h"
#include "lobby/PayFinishedAnswer.h"
#include "web/CHTTPRequest.h"
#include "web/PercentEncoding.h"
#include "web/WebAction.h"

namespace {

void OnShareSucceeded(const std::string&) {
  // The server counts the share towards the share tasks; the lobby's tasks badge is
  // worked out again from the task data.
  CTaskData::getInstance()->sendSharedSuccess();
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_TASK_TIPS, nullptr, false, 0));
}

// The order goes to the web service, whose answer arrives as
// EN_NOTIFY_WEB_SMS_PAY_FINISHED. The text comes from outside: it is percent-encoded so
// it cannot add or change a parameter.
void OnPayFinished(const std::string& order) {
  CHTTPRequest* web = CHTTPRequest::getInstance();
  const std::string params = FormatWebParameters(
      web_action::kSmsPayFinished.format, static_cast<int>(CGamePlayer::getInstance()->CurrentUserID()),
      web->GetSessionValue().c_str(), PercentEncode(order).c_str(), "");
  web->SendAction(web_action::kSmsPayFinished, params);
}

}  // namespace

void InstallHostResultHandlers() {
  CHostCallbacks* callbacks = CHostCallbacks::getInstance();
  callbacks->SetHandler(CHostCallbacks::Handler::KeepLoginText, [](const std::string& text) {
    CGamePlayer::getInstance()->KeepThirdLoginText(text);
  });
  callbacks->SetHandler(CHostCallbacks::Handler::ThirdLogout, [](const std::string& text) {
    CGamePlayer::getInstance()->DoThirdLogout(text);
  });
  callbacks->SetHandler(CHostCallbacks::Handler::ShareSucceeded, OnShareSucceeded);
  callbacks->SetHandler(CHostCallbacks::Handler::PayFinished, OnPayFinished);
  ListenForPayFinishedAnswers();
}

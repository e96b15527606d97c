/*
 * Listens for the web service's answer to a payment report and shows the player a toast for it. On
 * success it also asks for fresh wealth and props, while an error stops after its text.
 */
#include "lobby/PayFinishedAnswer.h"

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/CUserPrompt.h"
#include "database/CGamePlayer.h"
#include "database/CPropsData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "web/CHTTPRequest.h"

namespace {

class PayFinishedListener : public CNotifyMonitor {
 public:
  void Notify(CNotification* n) override {
    const auto* json = static_cast<const engine::JsonDocument*>(n->data);
    // An answer without JSON becomes -1 and takes the error path.
    const int error = json ? CHTTPRequest::GetIntFromJsonByKey(*json, "ErrorCode") : -1;
    if (error != 0) {
      engine::log("payment report refused by the web service (code %d)", error);
      GetUserPrompt()->ShowToast(CGlobal::getInstance()->GetWebError(error));
      return;
    }
    GetUserPrompt()->ShowToast(CGlobal::getInstance()->GetText("PAY_OrderReported"));
    CGamePlayer::getInstance()->requestUpdateUserWealthInfo();
    CPropsData::getInstance()->requestProps();
  }
};

}  // namespace

void ListenForPayFinishedAnswers() {
  // Being static, the listener outlives every notification, so the registered pointer stays valid.
  static PayFinishedListener listener;
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_WEB_SMS_PAY_FINISHED, &listener);
}

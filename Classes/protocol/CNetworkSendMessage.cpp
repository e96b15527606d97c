/*
 * Hands a filled message over to the listeners of EN_NOTIFY_OUT_NET_MSG, or deletes it when there
 * are none.
 */
#include "protocol/CNetworkSendMessage.h"

#include "base/CMessageCenter.h"
#include "base/CNotification.h"
#include "engine/core/Log.h"

namespace net_send {

void CNetworkSendMessage::SendSelfToNetwork() {
  CMessageCenter* hub = CMessageCenter::getInstance();
  if (hub->ListenerCount(EN_NOTIFY_OUT_NET_MSG) == 0) {
    engine::log("send (%d,%d): no network proxy listens, message dropped", wMainCmdID,
                wSubCmdID);
    // The object may end here, so it must have been created with new.
    delete this;
    return;
  }
  CNetMsg* self = this;
  hub->Notify(CNotification::Create(EN_NOTIFY_OUT_NET_MSG, self, false, 0));
}

}  // namespace net_send

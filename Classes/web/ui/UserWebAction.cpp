/*
 * Writes the user id and then the session value into an action's format and passes the result to
 * CHTTPRequest; both getters also serve requests with further parameters.
 */
#include "web/ui/UserWebAction.h"

#include "database/CGamePlayer.h"
#include "web/CHTTPRequest.h"

namespace user_web {

int UserId() { return static_cast<int>(CGamePlayer::getInstance()->CurrentUserID()); }

const char* Session() { return CHTTPRequest::getInstance()->GetSessionValue().c_str(); }

void SendUserAction(const WebAction& action) {
  CHTTPRequest::getInstance()->SendAction(action,
                                          FormatWebParameters(action.format, UserId(), Session()));
}

}  // namespace user_web
